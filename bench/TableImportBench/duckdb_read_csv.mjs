// DuckDB's side of the table import benchmark: the best of RUNS reads of records.csv into a
// table (read_csv, all threads), in ms, printed alone on one line, then the first read of the
// process on a line of its own.
// Usage: node duckdb_read_csv.mjs <records.csv> <node dir> <runs>
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';
import os from 'node:os';

const [file, nodeDir, runs] = process.argv.slice(2);
const require = createRequire(join(nodeDir, 'package.json'));
const { DuckDBInstance } = await import(pathToFileURL(require.resolve('@duckdb/node-api')).href);
const instance = await DuckDBInstance.create(':memory:', { threads: String(os.cpus().length) });
const con = await instance.connect();
let best = Infinity;
let first = 0;
for (let r = 0; r < Number(runs || 3); ++r) {
  await con.run('DROP TABLE IF EXISTS facts');
  const t0 = performance.now();
  await con.run(`CREATE TABLE facts AS SELECT * FROM read_csv('${file.replace(/'/g, "''")}', header = true,
    delim = ',', columns = {'Product': 'INTEGER', 'Region': 'INTEGER', 'Customer': 'INTEGER',
    'Version': 'INTEGER', 'Month': 'VARCHAR', 'Value': 'DOUBLE', 'Quantity': 'DOUBLE'})`);
  const ms = performance.now() - t0;
  if (r === 0) first = ms;
  best = Math.min(best, ms);
}
console.log(best.toFixed(1));
console.log(first.toFixed(1));
