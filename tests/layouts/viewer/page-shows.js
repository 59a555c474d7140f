// Opens the layout viewer's page on a layout file as a browser would (its
// scripts in order, a file chosen in its file field) with a stand-in for the
// page's elements, and prints what the page then shows: the summary line, then
// the table's rows, one line each with its cells joined by "|".
// Usage: node page-shows.js VIEWER_FOLDER FILE
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const [folder, file] = process.argv.slice(2);
const page = fs.readFileSync(path.join(folder, "layout-viewer.html"), "utf8");

const elements = {};
const element = id => elements[id] || (elements[id] = {
  id, textContent: "", innerHTML: "", width: 0, height: 0, listeners: {},
  addEventListener(type, listener) { this.listeners[type] = listener; },
  // A canvas's drawing calls do nothing here.
  getContext: () => new Proxy({}, { get: (target, name) => name in target ? target[name] : () => {}, set: () => true })
});
class FileReader {
  readAsArrayBuffer(chosen) {
    const bytes = fs.readFileSync(chosen.path);
    this.result = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length);
    this.onload();
  }
}
const context = vm.createContext({ document: { getElementById: element }, FileReader, TextDecoder, Uint8Array });

// The page's scripts in order: those it loads from its folder, then its own.
for (const [, source, inline] of page.matchAll(/<script(?: src="([^"]+)")?>([\s\S]*?)<\/script>/g))
  vm.runInContext(source ? fs.readFileSync(path.join(folder, source), "utf8") : inline, context);

element("file").listeners.change({ target: { files: [{ name: path.basename(file), path: file }] } });
process.stdout.write(element("summary").textContent + "\n");
for (const [, row] of element("list").innerHTML.matchAll(/<tr>([\s\S]*?)<\/tr>/g)) {
  const cells = [...row.matchAll(/<t[dh][^>]*>([\s\S]*?)<\/t[dh]>/g)].map(m => m[1]);
  process.stdout.write(cells.join("|") + "\n");
}
