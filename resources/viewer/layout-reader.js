// Reads a Panoply-Manager layout file the way the program's load does, and
// gives the windows a load restores: the same forms, number rules, text limits
// and skipped windows. The file is taken as its bytes (a Uint8Array), as the
// program reads it; texts are UTF-8 where they are, Latin-1 otherwise.
"use strict";

const LayoutReader = (() => {
  const NO_DESCRIPTION_21 = "Panoply-Manager 2.1: No description provided";
  const NO_DESCRIPTION_20 = "Panoply-Manager 2.0: No description provided";
  const LINE_LIMIT = 99;         // first line and description lines, line end included
  const DESCRIPTION_LIMIT = 99;  // bytes
  const RTSP_LIMIT = 254;
  const ADDRESS_LIMIT = 15;
  // The integers of one record: 2.0 carries StreamID to Filtering, 2.1 adds
  // the camera's address (one integer), port, type, protocol and decoder, 2.1b
  // its channel; a file without header nine per window.
  const RECORD_INTEGERS = { "2.0": 22, "2.1": 27, "2.1b": 28, headerless: 9 };
  const ADDRESS_INTEGER = 22;

  // A window's place as the windows open on X11: positions -32768 to 32767,
  // sizes 1 to 32767.
  const clamp = (v, low, high) => Math.min(high, Math.max(low, v));
  const position = v => clamp(v, -32768, 32767);
  const size = v => clamp(v, 1, 32767);

  // ---- texts: byte strings (one character per byte) ----

  const bytesToString = bytes => {
    let s = "";
    for (let i = 0; i < bytes.length; i += 8192)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  };

  // The length of the UTF-8 sequence a byte starts, 0 when it starts none.
  const sequenceLength = lead =>
    lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
    : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
  const secondFits = (lead, b) =>
    lead === 0xe0 ? b >= 0xa0 && b <= 0xbf : lead === 0xed ? b >= 0x80 && b <= 0x9f
    : lead === 0xf0 ? b >= 0x90 && b <= 0xbf : lead === 0xf4 ? b >= 0x80 && b <= 0x8f
    : b >= 0x80 && b <= 0xbf;

  // The length of the valid UTF-8 start of s, and whether what follows is a
  // sequence that the end of s cuts short.
  function validUtf8Prefix(s) {
    let at = 0;
    while (at < s.length) {
      const lead = s.charCodeAt(at);
      const length = sequenceLength(lead);
      if (length === 0) return { valid: at, incompleteTail: false };
      let i = 1;
      for (; i < length && at + i < s.length; ++i) {
        const b = s.charCodeAt(at + i);
        if (!(i === 1 ? secondFits(lead, b) : b >= 0x80 && b <= 0xbf)) return { valid: at, incompleteTail: false };
      }
      if (i < length) return { valid: at, incompleteTail: true };
      at += length;
    }
    return { valid: at, incompleteTail: false };
  }

  const decodeUtf8 = s => {
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return new TextDecoder("utf-8").decode(bytes);
  };

  // A text of the file as the program keeps it: up to its first NUL, at most
  // limit bytes; UTF-8 when it is, otherwise Latin-1, bounded to limit bytes
  // of UTF-8 without cutting a character. cutShort: the line was cut before.
  function textFromFile(bytes, limit, cutShort) {
    const nul = bytes.indexOf("\0");
    let raw = nul < 0 ? bytes : bytes.slice(0, nul);
    const cut = raw.length > limit || (cutShort && raw.length === bytes.length);
    if (raw.length > limit) raw = raw.slice(0, limit);
    const { valid, incompleteTail } = validUtf8Prefix(raw);
    if (valid === raw.length) return decodeUtf8(raw);
    if (cut && incompleteTail) return decodeUtf8(raw.slice(0, valid));
    let text = "", used = 0;
    for (const c of raw) {
      used += c.charCodeAt(0) < 0x80 ? 1 : 2;
      if (used > limit) break;
      text += c;
    }
    return text;
  }

  // ---- numbers of the INI form ----

  const WHITESPACE = " \x07\x08\x0c\n\r\t\x0b";
  function trim(s) {
    let first = 0, last = s.length;
    while (first < last && WHITESPACE.includes(s[first])) ++first;
    while (last > first && WHITESPACE.includes(s[last - 1])) --last;
    return s.slice(first, last);
  }
  const toLower = s => s.replace(/[A-Z]/g, c => c.toLowerCase());

  // The program's text to number: hexadecimal with "0x" or any of the letters
  // a to f (eight digits fill the 32 bits), otherwise decimal as "%d" reads it
  // with every character after the first a digit. null: not a number.
  function stringToInt(s) {
    const t = toLower(trim(s));
    if (t.startsWith("0x") || /[a-f]/.test(t)) {
      const digits = t.startsWith("0x") ? t.slice(2) : t;
      if (!/^[0-9a-f]*$/.test(digits)) return null;
      const significant = digits.replace(/^0+/, "");
      if (significant.length > 8) return null;
      return significant ? parseInt(significant, 16) | 0 : 0;
    }
    for (let i = 1; i < t.length; ++i) if (t[i] < "0" || t[i] > "9") return null;
    if (!t) return 0;
    let at = 0, negative = false;
    if (t[0] === "-" || t[0] === "+") { negative = t[0] === "-"; at = 1; }
    else if (t[0] < "0" || t[0] > "9") return 0;
    const magnitude = at < t.length ? Number(t.slice(at)) : 0;
    if (magnitude > (negative ? 2147483648 : 2147483647)) return null;
    return negative ? -magnitude | 0 : magnitude;
  }

  // A dotted IPv4 address as the C library's inet_aton reads it: one to four
  // parts, each decimal, octal (leading 0) or hexadecimal (0x); the last part
  // fills the bytes left. null when it does not parse.
  function parseAddress(s) {
    const parts = [];
    let at = 0;
    for (;;) {
      if (!(s[at] >= "0" && s[at] <= "9")) return null;
      const m = /^(0[xX][0-9a-fA-F]*|0[0-7]*|[1-9][0-9]*)/.exec(s.slice(at));
      let text = m[1];
      if (/^0[xX]$/.test(text)) text = "0";  // "0x" without digits reads as 0, ending at the x
      const value = /^0[xX]/.test(text) ? parseInt(text.slice(2), 16) : text.length > 1 && text[0] === "0"
        ? parseInt(text, 8) : Number(text);
      if (value > 0xffffffff) return null;
      at += text.length;
      if (s[at] === "." && parts.length < 3) {
        if (value > 0xff) return null;
        parts.push(value);
        ++at;
        continue;
      }
      if (s[at] === ".") return null;
      if (at < s.length && !" \t\n\v\f\r".includes(s[at])) return null;
      const max = [0xffffffff, 0xffffff, 0xffff, 0xff][parts.length];
      if (value > max) return null;
      return parts.reduce((sum, p) => sum + p, 0) + value;  // zero only when every part is
    }
  }

  // ---- the forms ----

  // The sections of an INI text: name -> (key -> value), merged, last key wins.
  function iniSections(text) {
    const sections = new Map();
    let current = null;
    for (const raw of text.split("\n")) {
      const line = trim(raw);
      if (!line || line[0] === ";") continue;
      if (line.length >= 2 && line[0] === "[" && line[line.length - 1] === "]") {
        const name = trim(line.slice(1, -1));
        if (name && !sections.has(name)) sections.set(name, new Map());
        current = name ? sections.get(name) : null;
        continue;
      }
      const eq = line.indexOf("=");
      if (current === null || eq < 0) continue;
      current.set(trim(line.slice(0, eq)), trim(line.slice(eq + 1)));
    }
    return sections;
  }

  // The 2.1c windows: the sections "Window1" to "Window<WindowCount>" the
  // file holds, in number order; a section the file lacks is no window.
  function readIni(text) {
    const sections = iniSections(text);
    const general = sections.get("General");
    const count = (general && general.has("WindowCount") && stringToInt(general.get("WindowCount"))) || 0;
    const numbered = [];
    for (const [name, keys] of sections) {
      const m = /^Window([1-9][0-9]{0,9})$/.exec(name);
      if (m && Number(m[1]) <= count) numbered.push([Number(m[1]), keys]);
    }
    numbered.sort((a, b) => a[0] - b[0]);
    return numbered.map(([, keys]) => {
      const number = key => (keys.has(key) && stringToInt(keys.get(key))) || 0;
      const address = (keys.get("IPAddress") || "").slice(0, ADDRESS_LIMIT);
      const rtsp = textFromFile(keys.get("RTSP") || "", RTSP_LIMIT, false);
      const description = keys.get("Description") || "";
      const given = description.slice(0, DESCRIPTION_LIMIT) !== NO_DESCRIPTION_21;
      return {
        input: number("StreamID"), x: number("xPos"), y: number("yPos"), w: number("Width"), h: number("Height"),
        rate: number("Decimation"), pw: number("PrescaleX"), ph: number("PrescaleY"),
        region: [number("StreamRegionLeft"), number("StreamRegionTop"), number("StreamRegionRight"),
                 number("StreamRegionBottom")],
        camera: (address !== "" && parseAddress(address) !== 0) || rtsp !== "",
        desc: given ? textFromFile(description, DESCRIPTION_LIMIT, false) : null
      };
    });
  }

  // The characters of a line form, as a text file reads them: CR LF is LF.
  class Characters {
    constructor(s, at) { this.s = s; this.at = at; }
    get() {
      if (this.at >= this.s.length) return null;
      const c = this.s[this.at++];
      if (c === "\r" && this.s[this.at] === "\n") return this.s[this.at++];
      return c;
    }
    unget() { this.at -= this.s[this.at - 1] === "\n" && this.s[this.at - 2] === "\r" ? 2 : 1; }
    // A line of at most limit characters with its line end; ended: the line end was read.
    line(first, limit) {
      let line = "";
      for (let c = first; c !== null; c = this.get()) {
        if (c === "\n") return { line, ended: true };
        line += c;
        if (line.length + 1 > limit) break;
      }
      return { line, ended: false };
    }
    // A decimal integer as "%d" reads it; null when there is none or it leaves 32 bits.
    integer() {
      let c = this.get();
      while (c !== null && " \t\n\v\f\r".includes(c)) c = this.get();
      let sign = "";
      if (c === "+" || c === "-") { sign = c; c = this.get(); }
      if (c === null || c < "0" || c > "9") return null;
      let digits = "";
      for (; c !== null && c >= "0" && c <= "9"; c = this.get()) {
        digits += c;
        if (Number(digits) > (sign === "-" ? 2147483648 : 2147483647)) return null;
      }
      if (c !== null) this.unget();
      return sign === "-" ? -Number(digits) | 0 : Number(digits);
    }
  }

  // Records of integers, each followed (in the line forms) by its
  // description line; the first incomplete record ends the file.
  function readRecords(chars, form) {
    const count = RECORD_INTEGERS[form];
    const windows = [];
    for (;;) {
      const v = [];
      while (v.length < count) {
        const n = chars.integer();
        if (n === null) return windows;
        v.push(n);
      }
      const window = { input: v[0], x: v[1], y: v[2], w: v[3], h: v[4], rate: v[6], pw: v[7], ph: v[8],
                       region: [0, 0, 0, 0], camera: count > ADDRESS_INTEGER && v[ADDRESS_INTEGER] !== 0, desc: "" };
      if (form !== "headerless") {
        let first = chars.get();
        while (first !== null && " \t\n\v\f\r".includes(first)) first = chars.get();
        const { line, ended } = chars.line(first, LINE_LIMIT);
        const none = form === "2.0" ? NO_DESCRIPTION_20 : NO_DESCRIPTION_21;
        window.desc = line === none ? null
          : textFromFile(line, DESCRIPTION_LIMIT, !ended && line.length + 1 > LINE_LIMIT);
      }
      windows.push(window);
    }
  }

  const HEADERS = [["Panoply-Manager 2.1c", "2.1c"], ["Panoply-Manager 2.1b", "2.1b"],
                   ["Panoply-Manager 2.1", "2.1"], ["Panoply-Manager 2.0", "2.0"]];

  // The form and every window of the file, each with restored: whether a load
  // opens it (inputs the wall lacks are skipped too, which only the wall
  // knows), skip: why not, and desc: the description the window gives its
  // input (null: none, the input's stays).
  function readWindows(bytes) {
    const s = bytesToString(bytes);
    const chars = new Characters(s, 0);
    const { line, ended } = chars.line(chars.get(), LINE_LIMIT);
    const header = ended ? HEADERS.find(([text]) => text === line) : undefined;
    const form = header ? header[1] : "headerless";
    const windows = form === "2.1c" ? readIni(s) : readRecords(header ? chars : new Characters(s, 0), form);
    const cameras = form !== "2.0" && form !== "headerless";
    for (const w of windows) {
      w.skip = w.input < 0 ? "no such input" : cameras && w.camera ? "IP camera window" : "";
      w.restored = !w.skip;
      if (!w.restored) continue;
      w.x = position(w.x); w.y = position(w.y); w.w = size(w.w); w.h = size(w.h);
      if (form === "headerless") w.desc = "";
    }
    return { version: form === "headerless" ? "without header" : form, windows };
  }

  // What a load leaves: the restored windows in file order, each showing the
  // description its input has after the load (the last one given for it).
  function parseLayout(bytes) {
    const layout = readWindows(bytes);
    const restored = layout.windows.filter(w => w.restored);
    const descriptions = new Map();
    for (const w of restored) if (w.desc !== null) descriptions.set(w.input, w.desc);
    for (const w of restored) w.inputDesc = descriptions.get(w.input) || "";
    return { version: layout.version, windows: restored, skipped: layout.windows.filter(w => !w.restored) };
  }

  return { parseLayout, stringToInt, parseAddress, textFromFile };
})();

if (typeof module !== "undefined") module.exports = LayoutReader;
