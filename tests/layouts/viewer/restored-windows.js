// Prints, for each layout file named on the command line, the windows that
// the layout viewer's reader says a load restores, one line each:
//   input x y width height rate prescaleX prescaleY left top right bottom|description
// after a line "file <path>". Usage: node restored-windows.js READER FILE...
"use strict";
const fs = require("fs");
const reader = require(process.argv[2]);
for (const file of process.argv.slice(3)) {
  const layout = reader.parseLayout(new Uint8Array(fs.readFileSync(file)));
  process.stdout.write(`file ${file}\n`);
  for (const w of layout.windows)
    process.stdout.write([w.input, w.x, w.y, w.w, w.h, w.rate, w.pw, w.ph, ...w.region].join(" ") +
                         `|${w.inputDesc}\n`);
}
