// Renders the template of EngineBench's templateRenderCacheHit with mustache.js, from its parse
// cache, and prints the time of one render. Run with mustache installed outside the repository:
//   NODE_PATH=/tmp/mustache/node_modules node bench/mustache-render.js
'use strict';
const Mustache = require('mustache');

// Our templates write values as they are; mustache.js escapes HTML unless told not to.
Mustache.escape = (text) => text;

let template = '{{#shown}}';
const view = { shown: true, hidden: false };
for (let i = 0; i < 20; ++i) {
    if (i === 10)
        template += '{{/shown}}{{^hidden}}';
    template += `label ${i}: {{ value${i} }} · `;
    view[`value${i}`] = `value${i}`;
}
template += '{{/hidden}}';

Mustache.render(template, view); // fills the parse cache
let sink = 0;
const measure = (iterations) => {
    const start = process.hrtime.bigint();
    for (let i = 0; i < iterations; ++i)
        sink += Mustache.render(template, view).length;
    return Number(process.hrtime.bigint() - start) / iterations;
};
measure(200000); // warm up the JIT
const runs = [];
for (let run = 0; run < 5; ++run)
    runs.push(measure(200000));
runs.sort((a, b) => a - b);
console.log(`mustache.js render: ${runs[2].toFixed(0)} ns (median of 5; best ${runs[0].toFixed(0)} ns)`);
if (sink === 0)
    console.log('no output');
