// The web build in headless Chromium: the page draws, keys and touches drive
// the kart, progress survives a reload, and a Jovarra portal build reports
// medals to a local stand-in of the portal.
//   WK_WEB_DIR=build-web node --test web/test/browser.test.js
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { decodePng, pictureSpread } = require('./png');

const WEB = path.resolve(process.env.WK_WEB_DIR || 'build-web');
const ROOT = path.resolve(__dirname, '..', '..');
const STORE = '/home/web_user/.local/share/wildkart';
const children = [];
let browser, site, portal;

// Starts a helper program and waits for the first line matching `pattern`.
function startHelper(args, pattern) {
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  children.push(child);
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = pattern.exec(out);
      if (m) resolve(m);
    });
    child.on('exit', (code) => reject(new Error(`${args[0]} stopped (${code}): ${out}`)));
  });
}

before(async () => {
  const certs = fs.mkdtempSync(path.join(os.tmpdir(), 'wk-portal-'));
  const port = (await startHelper([path.join(__dirname, 'portal_server.py'), certs, '--seconds', '600'], /port (\d+)/))[1];
  portal = `https://127.0.0.1:${port}`;
  // A Jovarra build whose achievement host is the stand-in, and a Plinova build.
  execFileSync(path.join(ROOT, 'web', 'package.sh'), [WEB, path.join(WEB, 'portal-test')],
    { env: { ...process.env, WK_BRANDING: 'Jovarra', WK_JOVARRA_HOST: `127.0.0.1:${port}` }, stdio: 'inherit' });
  execFileSync(path.join(ROOT, 'web', 'package.sh'), [WEB, path.join(WEB, 'plinova-test')],
    { env: { ...process.env, WK_BRANDING: 'Plinova' }, stdio: 'inherit' });
  site = (await startHelper([path.join(ROOT, 'web', 'serve.py'), WEB, '--port', '0', '--seconds', '600'],
    /(http:\/\/127\.0\.0\.1:\d+\/)/))[1];
  browser = await chromium.launch({
    executablePath: process.env.WK_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  if (browser) await browser.close();
  for (const c of children) c.kill();
});

// A fresh browser profile with the game's page open and started; `log`
// collects the game's lines.
async function openGame(address, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ignoreHTTPSErrors: true, ...options.contextOptions });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('PAGE ERROR ' + e.message));
  const started = Date.now();
  page.openedAt = started;
  await page.goto(address);
  await page.waitForFunction(() => window.wildkartStarted, null, { timeout: 60000 });
  return { context, page, log, startMs: Date.now() - started };
}

async function waitForLine(log, pattern, ms = 30000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const line = log.find((l) => pattern.test(l));
    if (line) return line;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`no line ${pattern} within ${ms} ms; last lines:\n${log.slice(-15).join('\n')}`);
}

// From the title into a race: Enter presses the focused button (1 Player,
// the first track, the first driver) until the race is being built.
async function raceByKeys(page, log) {
  await waitForLine(log, /Start-up: menu drawn/);
  for (let i = 0; i < 12 && !log.some((l) => /Build Player One/.test(l)); i++) {
    await page.waitForTimeout(1500);
    if (!log.some((l) => /Build Player One/.test(l))) await page.keyboard.press('Enter');
  }
  await waitForLine(log, /Build Player One/);
}

// Clicks the window at (x, y) until the game reports a press of `button`.
async function clickUntilPressed(page, log, x, y, button) {
  for (let i = 0; i < 8 && !log.some((l) => l.includes('OnButton received: ' + button)); i++) {
    await page.mouse.click(x, y);
    await page.waitForTimeout(700);
  }
  await waitForLine(log, new RegExp('OnButton received: ' + button + '$'), 3000);
}

async function pose(page, name) {
  const text = await page.evaluate((n) => Module.ccall('wk_page_object_pose', 'string', ['string'], [n]), name);
  return text ? text.split(' ').map(Number) : null;
}

// The player's kart once it stands still for a second: on the grid before
// the start (the intro places it there).
async function gridPose(page) {
  let last = null;
  for (let end = Date.now() + 30000; Date.now() < end;) {
    const now = await pose(page, 'KartRhino');
    if (now && last && Math.hypot(now[0] - last[0], now[2] - last[2]) < 0.01) return now;
    last = now;
    await page.waitForTimeout(1000);
  }
  assert.fail('the player kart never stood still on the grid');
}

// Holds `key` until the player's kart has gone `metres` from the grid (or the time is up).
async function driveWithKey(page, key, metres, ms = 30000) {
  const start = await gridPose(page);
  assert.ok(start, 'the player kart KartRhino exists');
  await page.keyboard.down(key);
  const end = Date.now() + ms;
  let moved = 0;
  while (Date.now() < end && moved < metres) {
    await page.waitForTimeout(250);
    const now = await pose(page, 'KartRhino');
    moved = Math.hypot(now[0] - start[0], now[2] - start[2]);
  }
  await page.keyboard.up(key);
  return moved;
}

test('the page draws the title, keys take the game into a race and the arrow keys drive the kart', async () => {
  const { context, page, log, startMs } = await openGame(site);
  await waitForLine(log, /Renderer: OpenGL ES 3\.0 \(WebGL 2/);
  await waitForLine(log, /Start-up: menu drawn/);
  const titleMs = Date.now() - page.openedAt;
  // The title sequence shows the landscape for a second, goes to black and
  // fades the title in; the title is whole when the sequence logs its end
  // (its opening line again).
  const sequenceLine = /^MenuPanelSequence started!$/;
  await waitForLine(log, { test: () => log.filter((l) => sequenceLine.test(l)).length >= 2, toString: () => `${sequenceLine} twice` });
  const spread = pictureSpread(decodePng(await page.screenshot()));
  console.log(`# main started ${startMs} ms, title drawn ${titleMs} ms after the page was asked for; ` +
    `title picture: ${spread.colours} colours, brightness range ${spread.range.toFixed(0)}`);
  assert.ok(spread.colours > 40 && spread.range > 40, `the title is not blank: ${JSON.stringify(spread)}`);
  await raceByKeys(page, log);
  const moved = await driveWithKey(page, 'ArrowUp', 8);
  assert.ok(moved >= 8, `the kart drove ${moved.toFixed(1)} m with the up arrow held`);
  // Figures for the record, not checks: the race's frame interval and the
  // game's own time per frame (the main loop's work, GL calls included).
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [], work = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { work.push(performance.now() - began); };
    const step = (t) => {
      times.push(t);
      if (times.length < 181) requestAnimationFrame(step);
      else { Module.preMainLoop = Module.postMainLoop = null; resolve({ times, work }); }
    };
    requestAnimationFrame(step);
  }));
  const sorted = (a) => a.slice().sort((x, y) => x - y);
  const gaps = sorted(frames.times.slice(1).map((t, i) => t - frames.times[i])), work = sorted(frames.work);
  const mean = (a) => (a.reduce((x, y) => x + y, 0) / a.length).toFixed(1);
  console.log(`# race at 1280x720: frame interval mean ${mean(gaps)} ms (95th percentile ` +
    `${gaps[Math.floor(gaps.length * 0.95)].toFixed(1)} ms); main loop work mean ${mean(work)} ms, ` +
    `median ${work[work.length >> 1].toFixed(1)} ms`);
  assert.deepStrictEqual(log.filter((l) => l.startsWith('PAGE ERROR')), []);
  await context.close();
});

test('on a touch screen taps take the game into a race, the on-screen joystick steers the kart, and a key hides it', async () => {
  const { context, page, log } = await openGame(site, { contextOptions: { hasTouch: true } });
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  // 1 Player on the title, the first track, the first driver.
  await waitForLine(log, /Start-up: menu drawn/);
  for (const [x, y, button] of [[440, 430, 'PlayButton'], [240, 218, 'WesternTrack1Button'], [160, 270, 'KartRhinoButton']]) {
    for (let i = 0; i < 8 && !log.some((l) => l.includes('OnButton received: ' + button)); i++) {
      await page.waitForTimeout(1200);
      await touch('touchStart', x, y);
      await touch('touchEnd');
    }
    await waitForLine(log, new RegExp('OnButton received: ' + button), 3000);
  }
  await waitForLine(log, /Build Player One/);
  // The joystick shows once the countdown is over.
  await page.waitForFunction(() => Module.ccall('wk_page_object_pose', 'string', ['string'], ['Joystick']) !== '',
    null, { timeout: 30000 });
  const start = await pose(page, 'KartRhino');
  // The stick's centre is 180 and 200 units in from the bottom-left corner.
  await touch('touchStart', 180, 520);
  for (let i = 1; i <= 5; i++) await touch('touchMove', 180 + 12 * i, 520 - 10 * i);
  await page.waitForTimeout(4000);
  await touch('touchEnd');
  const end = await pose(page, 'KartRhino');
  const moved = Math.hypot(end[0] - start[0], end[2] - start[2]);
  const turned = Math.abs(Math.atan2(end[3], end[5]) - Math.atan2(start[3], start[5])) * 180 / Math.PI;
  assert.ok(moved > 5, `the kart drove ${moved.toFixed(1)} m on the stick`);
  assert.ok(Math.min(turned, 360 - turned) > 15, `the kart turned ${turned.toFixed(0)} degrees on the stick`);
  const joystickShown = (shown) => page.waitForFunction((s) =>
    (Module.ccall('wk_page_object_pose', 'string', ['string'], ['Joystick']) !== '') === s, shown, { timeout: 5000 });
  await page.keyboard.press('ArrowUp');
  await joystickShown(false);  // a key hides the joystick
  await touch('touchStart', 900, 300);
  await touch('touchEnd');
  await joystickShown(true);  // a touch brings it back
  await context.close();
});

test('a pad through the browser\'s gamepad support takes the game into a race, drives the kart and hides the touch controls', async () => {
  const { context, page, log } = await openGame(site, { contextOptions: { hasTouch: true } });
  await waitForLine(log, /Start-up: menu drawn/);
  // A standard-mapping pad as the browser reports one.
  await page.evaluate(() => {
    const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    navigator.getGamepads = () => [pad];
    window.testPadA = (down) => {
      pad.buttons[0] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    };
    const event = new Event('gamepadconnected');
    event.gamepad = pad;
    window.dispatchEvent(event);
  });
  const padA = (down) => page.evaluate((d) => window.testPadA(d), down);
  // A presses the focused button, as Enter does.
  for (let i = 0; i < 12 && !log.some((l) => /Build Player One/.test(l)); i++) {
    await page.waitForTimeout(1200);
    await padA(true);
    await page.waitForTimeout(150);
    await padA(false);
  }
  await waitForLine(log, /Build Player One/);
  // The pad took the game here, so the touch controls wait for a finger:
  // one brings them up once the countdown is over.
  const cdp = await context.newCDPSession(page);
  const tap = async () => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 900, y: 300, id: 1 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  for (let end = Date.now() + 30000; Date.now() < end && (await pose(page, 'Joystick')) === null;) {
    await tap();
    await page.waitForTimeout(1000);
  }
  assert.notStrictEqual(await pose(page, 'Joystick'), null, 'a touch brings up the joystick in the race');
  const start = await pose(page, 'KartRhino');
  await padA(true);  // held: the accelerator
  await page.waitForFunction((s) => {
    const p = Module.ccall('wk_page_object_pose', 'string', ['string'], ['KartRhino']).split(' ').map(Number);
    return Math.hypot(p[0] - s[0], p[2] - s[2]) > 8;
  }, start, { timeout: 20000 });
  assert.strictEqual(await pose(page, 'Joystick'), null, 'the pad hid the joystick');
  await context.close();
});

test('the canvas follows the window; progress survives a reload; a damaged stored text starts afresh and is kept aside', async () => {
  const { context, page, log } = await openGame(site, { contextOptions: { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 } });
  // The canvas fills the window in device pixels and follows its size.
  const canvasSize = (w, h) => page.waitForFunction(([w, h]) => Module.canvas.width === w && Module.canvas.height === h,
    [w, h], { timeout: 5000 });
  await canvasSize(1280, 720);
  await page.setViewportSize({ width: 800, height: 500 });
  await canvasSize(1600, 1000);
  await page.setViewportSize({ width: 640, height: 360 });
  // The race start saves one more play.
  await raceByKeys(page, log);
  await waitForLine(log, /^NumPlays 1\r?$/);
  // The copy to IndexedDB follows each save.
  await page.waitForFunction(() => Module.wildkartStoreIdle());
  log.length = 0;
  await page.reload();
  await page.waitForFunction(() => window.wildkartStarted, null, { timeout: 60000 });
  await waitForLine(log, /^Loaded: /);
  await waitForLine(log, /^NumPlays 1\r?$/);
  assert.ok(!log.includes('Loading: failed.'));

  await page.evaluate((folder) => {
    FS.writeFile(folder + '/prefs.json', '{"Save": "VersionNumber 1.0.0\\nStars 3');
    Module.wildkartPersist();
  }, STORE);
  await page.waitForFunction(() => Module.wildkartStoreIdle());
  log.length = 0;
  await page.reload();
  await page.waitForFunction(() => window.wildkartStarted, null, { timeout: 60000 });
  await waitForLine(log, /prefs\.json are unreadable .*kept as .*prefs\.json\.broken-/);
  await waitForLine(log, /Loading: failed\./);
  const kept = await page.evaluate((folder) => FS.readdir(folder).filter((f) => f.includes('.broken-'))
    .map((f) => FS.readFile(folder + '/' + f, { encoding: 'utf8' })), STORE);
  assert.deepStrictEqual(kept, ['{"Save": "VersionNumber 1.0.0\\nStars 3']);
  await context.close();
});

test('a Jovarra build asks the page for its player and reports medals at most three times each', async () => {
  const id = 'a b&c=1/é', token = 't+k?n%#';
  const query = new URLSearchParams({ user_id: id, user_token: token, is_development: 'TRUE' });
  const { context, page, log } = await openGame(`${site}portal-test/?${query}`);
  await waitForLine(log, /Languages: Branding is: Jovarra/);
  const portalGet = async (what) => page.evaluate((a) => fetch(a).then((r) => r.json()), `${portal}${what}`);
  // The recorded requests once no new one has come for a second.
  const settled = async () => {
    let last = -1, list = [];
    for (let end = Date.now() + 20000; Date.now() < end;) {
      await page.waitForTimeout(1000);
      list = await portalGet('/requests');
      if (list.length === last) break;
      last = list.length;
    }
    return list;
  };

  await portalGet('/mode?set=failure');
  const send = (n) => page.evaluate((k) => wildkartSend('JovarraHandler', 'SendAchievementScript', k), n);
  for (let i = 0; i < 5; i++) await send(4);
  let requests = await settled();
  assert.strictEqual(requests.filter((r) => r.path.includes('unlock_achievement_4/')).length, 3);
  await waitForLine(log, /JovarraScript::Error in sending achievement: https:\/\/127\.0\.0\.1:\d+\/lechuck/);

  // Each refusal and malformed shape on an achievement of its own: retried
  // until its three attempts are used, with the complaint in the log.
  const shapes = { refusal: [6, null], 'not-json': [7, 'No JSON dictionary!'], 'empty-object': [8, 'No JSON dictionary!'],
    'no-status': [9, 'No status key found!'], 'status-empty': [10, 'No JSON dictionary within status!'],
    'no-success': [0, 'No success key found!'] };
  const of = (n) => requests.filter((r) => r.path.includes(`unlock_achievement_${n}/`));
  for (const [mode, [n, complaint]] of Object.entries(shapes)) {
    await portalGet(`/mode?set=${mode}`);
    log.length = 0;
    await send(n);
    requests = await settled();
    assert.strictEqual(of(n).length, 3, `${mode} is retried until the attempts are used`);
    if (complaint) assert.ok(log.some((l) => l.includes('JovarraScript::Error ' + complaint)), complaint);
    else assert.ok(!log.some((l) => l.includes('JovarraScript::Error')), 'a refusal is retried without a warning');
  }
  await portalGet('/mode?set=success');
  await send(5);
  requests = await settled();
  assert.strictEqual(of(5).length, 1, 'a success is sent once');
  const q = new URLSearchParams(of(5)[0].query);
  assert.strictEqual(q.get('user_id'), id);
  assert.strictEqual(q.get('user_token'), token);
  assert.match(of(5)[0].query, /user_token=t%2Bk%3Fn%25%23&user_id=a%20b%26c%3D1%2F%C3%A9&value=1$/);
  assert.match(q.get('api_key'), /^[0-9a-f]{32}$/);
  await context.close();
});

test('in a Jovarra and in a Plinova build the branding button hands the game\'s address to the page', async () => {
  for (const [folder, branding, button] of [['portal-test', 'Jovarra', 'JovarraBrandingButton'],
    ['plinova-test', 'Plinova', 'BrandingButton']]) {
    const { context, page, log } = await openGame(`${site}${folder}/`);
    await waitForLine(log, new RegExp('Languages: Branding is: ' + branding));
    await waitForLine(log, /Start-up: menu drawn/);
    // The page's link hook: what the game's link script opens.
    await page.evaluate(() => {
      window.opened = [];
      window.open = (...args) => { window.opened.push(args); return null; };
    });
    // About on the title (right of the big buttons), then the branding
    // button of the about panel, left under its text.
    await clickUntilPressed(page, log, 1110, 430, 'AboutButton');
    await clickUntilPressed(page, log, 420, 560, button);
    await page.waitForFunction(() => window.opened.length > 0, null, { timeout: 5000 });
    assert.deepStrictEqual(await page.evaluate(() => window.opened), [['https://wildkart.example', '_blank']], branding);
    await waitForLine(log, /OpenURL called: myURL: BrandingURL,/);
    await context.close();
  }
});
