// Web start-up benchmark: opens the page in headless Chromium (SwiftShader)
// as a first visit (a fresh browser profile each time) and reports the time
// from the page's start of loading to the title drawn ("Start-up: menu
// drawn", timed by the page's own clock), as median and spread, with the
// median of each start-up step. Several folders are measured in turn, one
// visit each, so that the machine's load hits them alike.
//   NODE_PATH=.../node_modules node bench/web_title.js [--runs N] FOLDER...
const { spawn } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
let runs = 5;
const folders = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else folders.push(path.resolve(args[i]));
}
if (!folders.length) {
  console.error('usage: web_title.js [--runs N] FOLDER...');
  process.exit(2);
}

function serve(folder) {
  const child = spawn('python3', [path.join(__dirname, '..', 'web', 'serve.py'), folder, '--port', '0', '--seconds', '900'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ child, address: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`serve.py stopped (${code})`)));
  });
}

async function visit(browser, address) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(address);
  const end = Date.now() + 60000;
  let title = null;
  while (!title && Date.now() < end) {
    const line = lines.find((l) => /Start-up: menu drawn/.test(l));
    if (line) title = Number((/\((\d+) ms after launch\)/.exec(line) || [])[1]);
    else await new Promise((r) => setTimeout(r, 20));
  }
  const data = await page.evaluate(() => {
    const e = performance.getEntriesByType('resource').find((r) => /wildkart\.data$/.test(r.name));
    return e ? e.responseEnd : null;
  });
  await context.close();
  const steps = {};
  const seen = {};
  for (const l of lines) {
    const m = /^Start-up step: (.*) ([\d.]+) ms$/.exec(l);
    if (!m) continue;
    let key = m[1].replace(/\d+ /g, '');
    seen[key] = (seen[key] || 0) + 1;
    if (seen[key] > 1) key += ` #${seen[key]}`;
    steps[key] = Number(m[2]);
  }
  if (data !== null) steps['(data package downloaded, ms after launch)'] = data;
  return { title, steps };
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const servers = await Promise.all(folders.map(serve));
  const browser = await chromium.launch({
    executablePath: process.env.WK_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  const results = folders.map(() => []);
  try {
    for (let r = 0; r < runs; r++)
      for (let f = 0; f < folders.length; f++) results[f].push(await visit(browser, servers[f].address));
  } finally {
    await browser.close();
    for (const s of servers) s.child.kill();
  }
  folders.forEach((folder, f) => {
    const titles = results[f].map((x) => x.title).filter((t) => Number.isFinite(t));
    console.log(`${folder}: page start -> title drawn ${(median(titles) / 1000).toFixed(2)} s ` +
      `(${(Math.min(...titles) / 1000).toFixed(2)}-${(Math.max(...titles) / 1000).toFixed(2)}, n=${titles.length})`);
    const keys = [];
    for (const x of results[f]) for (const k of Object.keys(x.steps)) if (!keys.includes(k)) keys.push(k);
    for (const k of keys) {
      const v = results[f].map((x) => x.steps[k]).filter((t) => t !== undefined);
      console.log(`    ${k.padEnd(44)} ${median(v).toFixed(1).padStart(8)}  (n=${v.length})`);
    }
  });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
