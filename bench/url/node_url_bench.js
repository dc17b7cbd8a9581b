// Node.js's built-in URL on the inputs of a web-platform URL test vector file, the same way
// url_bench runs our parser: every input against its base (both parsed on every round).
// Usage: node node_url_bench.js FILE.json ROUNDS  -> prints "<urls per second> <checksum>"
'use strict';
const fs = require('fs');

const [file, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 200);
const cases = JSON.parse(fs.readFileSync(file, 'utf8')).filter((c) => typeof c === 'object');

function runOnce() {
  let checksum = 0;
  for (const c of cases) {
    try {
      const url = c.base === null ? new URL(c.input) : new URL(c.input, c.base);
      checksum += url.href.length;
    } catch {
      checksum += 1;
    }
  }
  return checksum;
}

for (let i = 0; i < Math.max(10, rounds / 10); i++) runOnce();  // warm up the JIT
const start = process.hrtime.bigint();
let checksum = 0;
for (let i = 0; i < rounds; i++) checksum += runOnce();
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${(cases.length * rounds) / seconds} ${checksum}`);
