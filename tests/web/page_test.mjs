// The page in Debian's headless chromium: node page_test.mjs PAGE_DIR [SCREENSHOT_DIR]
//
// Serves PAGE_DIR on 127.0.0.1 (precompressed, as docs/web.md asks of a server) and plays the
// page as players would, each part in a browser profile of its own:
// - a first visit: the missing settings reported once, the title screen in place, Start, the
//   options, the alert, a game; the mines move, an arrow moves the sub, a page the browser held
//   back keeps the ticks' pace, P and Pause stop the field; Escape ends the game and the page
//   keeps it, lists it and hands it out as a file, which the desktop's drownlight-sim plays tick
//   for tick as the page played it; a reload keeps the settings; damaged settings are reported;
//   the exit button ends the game;
// - the loading indicator (bytes come over a slow line), a blocked or missing drownlight.wasm,
//   a page opened from disk: each says what went wrong and what to do;
// - the viewport: 1920x1080 to 800x600 and back, the screens placed and scaled anew and Start
//   clickable each time; a phone (390x844, touch, three device pixels to one) plays a game with
//   the on-screen controls;
// - a page hidden for 5 s pauses the game; a game pad (a stubbed navigator.getGamepads) answers
//   the first message, steers and fires;
// - the title and options screens by keyboard alone and by a game pad alone;
// - the key help, the sound button (kept for the next visit), full screen, F11 left alone;
// - offline after a first visit, and a new build taking the offline copy's place;
// - a desktop recording dropped on the page plays tick for tick as the desktop played it;
// - without WebAssembly, without Web Audio, with storage refused; no console errors.
//
// DROWNLIGHT_SIM names the desktop's drownlight-sim and DROWNLIGHT_DESKTOP_RECORDING a folder with
// desktop.replay and desktop.log (tests/web/desktop_recording.sh): without them the replay
// comparisons are skipped. Prints the time to the title screen, the loading time over the slow
// line, the tick period and the drawing's cost a frame (over DROWNLIGHT_TICK_SECONDS of play, 4
// unless set). With
// SCREENSHOT_DIR, writes web-title.png, web-options.png, web-playfield.png and web-phone.png.
import {spawnSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import {servePage} from "./page_server.mjs";

const [pageArg, shotDir] = process.argv.slice(2);
if (!pageArg) {
  console.error("usage: node page_test.mjs PAGE_DIR [SCREENSHOT_DIR]");
  process.exit(2);
}
const pageDir = path.resolve(pageArg);
const kTwips = 15;
const defaultSettings = " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
// The browser's window; DROWNLIGHT_VIEWPORT=1920x1200 shows the first visit at twice its size.
const [viewWidth, viewHeight] = (process.env.DROWNLIGHT_VIEWPORT || "1280x1000").split("x").map(Number);

const server = await servePage(pageDir);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "drownlight-page-test-"));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: path.join(work, "profile"),
  args: ["--no-sandbox", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
         "--disable-gpu", `--window-size=${viewWidth},${viewHeight}`],
});
const failures = [];
const problems = [];  // console errors and page errors where none may come
let step = "start";
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Waits for a condition, polling, for at most `ms`: generous, as the machine may be loaded; a
// condition that comes ends the wait at once.
async function until(what, test, ms = 20000, every = 40) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(every);
  }
}
// The dump lines as the runner and the page's state log write them, less what a window does not
// keep: the clock and the lists of sounds, messages and pointer moves.
const stateOf = (line) => line.replace(/^\{"Clock": [0-9]+, /, "").replace(/, "Sounds": .*$/, "");

// A page of its own profile (cookies, storage and the offline copy apart from the others).
async function openPage({viewport = {width: 1280, height: 1000}, settings = defaultSettings,
                         stateLog = false, watch = true, before = null} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  // watch: console errors and page errors both count against the test; "page": only the page's
  // own errors (where failed requests are the test's doing); false: none.
  if (watch === true)
    page.on("console", (m) => { if (m.type() === "error") problems.push(`${step}: ${m.text()}`); });
  if (watch) page.on("pageerror", (e) => problems.push(`${step}: ${e.message}`));
  await page.evaluateOnNewDocument((text, log) => {
    if (text !== null && localStorage.getItem("drownlight/CFG.INI") === null)
      localStorage.setItem("drownlight/CFG.INI", text);
    if (log) window.drownlightStateLog = [];
  }, settings, stateLog);
  if (before) await page.evaluateOnNewDocument(before);
  return game(page, context);
}

// What the tests do on a page of the game.
function game(page, context) {
  const g = {
    page,
    context,
    async close() { await context.close(); },
    describe: () => page.evaluate(() =>
      typeof Module === "object" && Module.calledRun && Module.UTF8ToString
        ? JSON.parse(Module.UTF8ToString(Module._drownlight_describe())) : null),
    state: () => page.evaluate(() =>
      typeof Module === "object" && Module.calledRun && Module.UTF8ToString
        ? JSON.parse(Module.UTF8ToString(Module._drownlight_state())) : null),
    screenOf: (d, name) => d && d.screens.find((s) => s.name === name),
    elementOf: (d, screen, name) => g.screenOf(d, screen).elements.find((e) => e.name === name),
    async waitFor(what, test, ms = 20000) {
      return until(what, async () => { const d = await g.describe(); return d && test(d) ? d : null; }, ms);
    },
    shown: (name) => (d) => g.screenOf(d, name) && g.screenOf(d, name).shown,
    canvas: (d, name) => page.$(`#dl-screen-${g.screenOf(d, name).id}`),
    // The page point (CSS pixels) of an element's middle.
    async pointOf(d, screenName, elementName) {
      const box = await (await g.canvas(d, screenName)).boundingBox();
      const e = g.elementOf(d, screenName, elementName);
      return [box.x + (e.left + e.width / 2) * d.scale / kTwips,
              box.y + (e.top + e.height / 2) * d.scale / kTwips];
    },
    async click(d, screenName, elementName) {
      const [x, y] = await g.pointOf(d, screenName, elementName);
      await page.mouse.click(x, y);
    },
    async tap(d, screenName, elementName) {
      const [x, y] = await g.pointOf(d, screenName, elementName);
      await page.touchscreen.tap(x, y);
    },
    // A digest of a screen's pixels, read from its canvas (also while the page is hidden).
    frame: (d, name) => page.evaluate((id) => {
      const data = Module.page.pixels(id);
      let h = 2166136261;
      for (let i = 0; i < data.length; i += 4) h = Math.imul(h ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619);
      return h >>> 0;
    }, g.screenOf(d, name).id),
    // Whether the screen stands still: the same pixels over a second, tried until it does (a
    // loss being played out finishes first) or `ms` have passed.
    async standsStill(d, name, ms = 15000) {
      const end = Date.now() + ms;
      let last = await g.frame(d, name);
      while (Date.now() < end) {
        await sleep(1000);
        const next = await g.frame(d, name);
        if (next === last) return true;
        last = next;
      }
      return false;
    },
    // From the title screen into a game: Start, the options' Start, the alert.
    async startGame(how = "click") {
      let d = await g.waitFor("the title screen", g.shown("UnivTS"));
      await g[how](d, "UnivTS", "Begin");
      d = await g.waitFor("the options screen", g.shown("Options"));
      await g[how](d, "Options", "OKBtn");
      return g.waitFor("the play field", g.shown("PlayFld"));
    },
    // A running game's state, once its shield from the level's start has dropped (so that a
    // raised shield is the player's doing).
    async running() {
      return until("a running game with its shield down", async () => {
        const s = await g.state();
        return s && s.PlayFld && s.State.ShieldUp === 0 && s.State.PauseToggle === 0 ? s : null;
      });
    },
    stateLog: () => page.evaluate(() => window.drownlightStateLog.slice()),
    notes: () => page.$$eval("#notes div", (lines) => lines.map((l) => l.textContent)),
  };
  return g;
}

// The frame of a screen on the page, and where the placement rule puts it in the viewport.
async function placement(g, d, name) {
  const s = g.screenOf(d, name);
  const [w, h] = d.viewport;
  const desktop = (n) => Math.floor(n / d.scale) * kTwips;
  const left = (desktop(w) - s.width) / 2;
  const top = s.top === 0 ? 0 : (desktop(h) - s.height) / 2 - 250;
  const frame = await g.page.$eval(`#dl-window-${s.id}`, (f) => {
    const r = f.getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height};
  });
  return {frame, x: Math.floor(left * d.scale / kTwips), y: Math.floor(top * d.scale / kTwips),
          width: Math.round(s.width * d.scale / kTwips)};
}

async function shoot(g, d, name, file) {
  if (shotDir) await (await g.page.$(`#dl-window-${g.screenOf(d, name).id}`))
    .screenshot({path: path.join(shotDir, file)});
}

// ---------------------------------------------------------------------------------------------
async function firstVisit() {
  step = "load";
  const g = await openPage({viewport: {width: viewWidth, height: viewHeight}, settings: null,
                            stateLog: true});
  const {page} = g;
  await page.goto(server.url);
  // The title screen reads the settings as it loads, so the message comes before it.
  await page.waitForFunction(() => document.getElementById("message").open, {timeout: 20000});
  check(/CFG\.INI/.test(await page.$eval("#message-text", (e) => e.textContent)),
        "the first visit reports the missing settings file");
  await page.click("#message-ok");
  let d = await g.waitFor("the title screen", g.shown("UnivTS"));
  check(await page.title() === "Drownlight", "the page's title is Drownlight");
  await until("the emblem as the page's icon",
              () => page.$eval("#icon", (l) => l.href.startsWith("data:image/png")), 5000);
  check(true, "the game's emblem is the page's icon");
  check(await page.$eval("#loading", (e) => e.hidden), "the loading indicator is gone");
  const title = await placement(g, d, "UnivTS");
  check(title.frame.x === title.x && title.frame.y === title.y,
        "the title screen lies where the placement rule puts it");
  check(Math.abs(title.frame.x + title.frame.width / 2 - d.viewport[0] / 2) <= d.scale + 1,
        "the title screen is centred across the page");
  await shoot(g, d, "UnivTS", "web-title.png");

  step = "coin pointer";
  {
    const [x, y] = await g.pointOf(d, "UnivTS", "Begin");
    await page.mouse.move(x, y);
    const id = g.screenOf(d, "UnivTS").id;
    check(await until("the coin pointer", () => page.$eval(`#dl-screen-${id}`,
                                                            (c) => c.style.cursor.startsWith("url(")), 5000),
          "the coin pointer shows over Start");
  }

  step = "options";
  await g.click(d, "UnivTS", "Begin");
  d = await g.waitFor("the options screen", g.shown("Options"));
  check(!g.screenOf(d, "UnivTS"), "Start on the title screen unloads it");
  await shoot(g, d, "Options", "web-options.png");
  const before = g.elementOf(d, "Options", "Check5").value;
  await g.click(d, "Options", "Check5");
  d = await g.waitFor("Check5 to change", (x) => g.elementOf(x, "Options", "Check5").value !== before);
  const chosen = g.elementOf(d, "Options", "Check5").value;

  step = "alert";
  const started = Date.now();
  await g.click(d, "Options", "OKBtn");
  await g.waitFor("the alert", (x) => g.elementOf(x, "Options", "GReady").visible, 5000);
  d = await g.waitFor("the play field", g.shown("PlayFld"));
  check(Date.now() - started >= 2000, "the game begins after the alert");
  const stored = await page.evaluate(() => localStorage.getItem("drownlight/CFG.INI"));
  check(stored === ` 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n ${chosen} \r\n`,
        "Start keeps the six lines of CFG.INI in the browser's storage");
  check(await page.evaluate(() => Module.page.soundsStarted) > 0, "the game's sounds play");

  step = "play";
  const mines = (x) => g.screenOf(x, "PlayFld").elements.filter((e) => e.name.startsWith("Aster1"))
    .map((e) => `${e.left},${e.top}`).join(" ");
  const minesA = mines(d), frameA = await g.frame(d, "PlayFld");
  await g.waitFor("the mines to move", (x) => mines(x) !== minesA);
  check(await until("another frame", async () => await g.frame(d, "PlayFld") !== frameA, 5000),
        "the mines move, and the field is drawn anew");
  await shoot(g, d, "PlayFld", "web-playfield.png");

  // The sub may be lost to a mine meanwhile (it comes back in the middle): a few tries.
  step = "arrow";
  let moved = false;
  for (let attempt = 0; attempt < 5 && !moved; attempt++) {
    const shipBefore = g.elementOf(await g.describe(), "PlayFld", "Ship").left;
    await page.keyboard.down("ArrowLeft");
    moved = await until("the sub to move left", async () =>
      g.elementOf(await g.describe(), "PlayFld", "Ship").left < shipBefore, 1500).catch(() => false);
    await page.keyboard.up("ArrowLeft");
  }
  check(moved, "the left arrow moves the sub left");

  // A page the browser held back (here kept busy for 1.5 s, so no timer can fire) comes back
  // without a burst of catch-up ticks.
  step = "background";
  const heldGaps = (await g.describe()).tickGaps.length;
  await page.evaluate(() => { const end = performance.now() + 1500; while (performance.now() < end); });
  const afterGaps = (await g.waitFor("ticks after the hold",
                                     (x) => x.tickGaps.length >= heldGaps + 8)).tickGaps.slice(heldGaps);
  // The gap across the hold itself is long; none after it may be short.
  check(Math.min(...afterGaps) >= 20,
        "after the page comes back the ticks keep their pace " +
        `(gaps from ${Math.min(...afterGaps).toFixed(1)} to ${Math.max(...afterGaps).toFixed(1)} ms)`);

  // A loss being played out when the key arrives finishes first: the field must then stand.
  for (const key of ["Pause", "p"]) {
    step = `pause with ${key}`;
    await page.keyboard.press(key);
    await until("the game to pause", async () => (await g.state()).State.PauseToggle === 1, 10000);
    check(await g.standsStill(d, "PlayFld"), `${key === "p" ? "P" : key} stops the field`);
    await page.keyboard.press(key);
    await until("the game to go on", async () => (await g.state()).State.PauseToggle === 0, 10000);
  }

  // The tick's period over a few seconds of play (the game may end meanwhile).
  step = "ticks";
  const playing = await g.describe();
  const gapsBefore = playing.tickGaps.length;
  await sleep(1000 * Number(process.env.DROWNLIGHT_TICK_SECONDS || 4));
  const played = await g.describe();
  const gaps = played.tickGaps.slice(gapsBefore);
  const paints = played.paints - playing.paints;
  if (paints > 0)
    console.log(`drawing: ${((played.paintMs - playing.paintMs) / paints).toFixed(3)} ms a ` +
                `frame over ${paints} frames (drawn and put on the canvas)`);
  if (gaps.length > 10) {
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    const deviations = gaps.map((x) => Math.abs(x - 39)).sort((a, b) => a - b);
    const p99 = deviations[Math.min(deviations.length - 1, Math.floor(deviations.length * 0.99))];
    console.log(`tick period: mean ${mean.toFixed(2)} ms over ${gaps.length} ticks, ` +
                `99th percentile deviation from 39 ms: ${p99.toFixed(2)} ms`);
  }

  // Escape ends the game; the page keeps it and hands it out as a recording.
  step = "kept game";
  if ((await g.describe()).screens.some((s) => s.name === "PlayFld")) await page.keyboard.press("Escape");
  d = await g.waitFor("the title screen after the game", g.shown("UnivTS"));
  const kept = await until("the kept game", () => page.evaluate(() => {
    const keys = Object.keys(localStorage).filter((k) => k.startsWith("drownlight/kept/"));
    return keys.length > 0 ? keys.map((k) => ({name: k.slice(16), data: localStorage.getItem(k)})) : null;
  }), 5000);
  check(kept.length === 1, `the page keeps the game in the browser's storage (${kept.map((k) => k.name)})`);
  await page.click("#replays-button");
  await until("the list of games", () => page.$eval("#replays", (e) => e.open), 5000);
  const listed = await page.$$eval("#replay-list li", (items) => items.map((i) => i.textContent));
  check(listed.length === 1 && /score 0, level 1/.test(listed[0]) && !/under way/.test(listed[0]),
        `the replays list shows the kept game (${listed[0]})`);
  const downloads = path.join(work, "downloads");
  fs.mkdirSync(downloads);
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads,
                                                 browserContextId: g.context.id});
  await page.click("#replay-list li button");  // Download
  const file = await until("the downloaded recording", () => {
    const names = fs.readdirSync(downloads).filter((n) => n.endsWith(".replay"));
    return names.length === 1 ? path.join(downloads, names[0]) : null;
  }, 10000);
  await page.keyboard.press("Escape");  // closes the list
  const bytes = fs.readFileSync(file);
  check(bytes.equals(Buffer.from(kept[0].data, "base64")) && bytes.subarray(0, 8).toString() === "DLREPLAY" &&
        path.basename(file) === kept[0].name, `the recording downloads as ${path.basename(file)} (${bytes.length} bytes)`);
  // The page's log up to the state the kept game's file ends with.
  const keptAt = await page.evaluate(() => window.drownlightKeptAt);
  const pageLog = (await g.stateLog()).slice(0, keptAt ? keptAt[0] : 0).map(stateOf);
  if (process.env.DROWNLIGHT_SIM) {
    const run = spawnSync(process.env.DROWNLIGHT_SIM, ["--replay", file, "--dump-each-tick"],
                          {cwd: work, encoding: "utf8", maxBuffer: 1 << 30});
    const simLog = run.stdout.trim().split("\n").map(stateOf);
    const firstDifference = simLog.findIndex((line, i) => line !== pageLog[i]);
    check(run.status === 0 && simLog.length === pageLog.length && firstDifference < 0,
          `the desktop's drownlight-sim plays the page's recording tick for tick ` +
          `(${pageLog.length - 1} ticks, the runner ${simLog.length - 1}; status ${run.status}${run.stderr ? ": " + run.stderr.trim() : ""}` +
          `${firstDifference >= 0 ? `; first difference at line ${firstDifference + 1}` : ""})`);
  } else {
    console.log("skipped: the page's recording in the desktop runner (DROWNLIGHT_SIM not set)");
  }

  step = "reload";
  await page.reload();
  d = await g.waitFor("the title screen after the reload", g.shown("UnivTS"));
  const firstFrame = await page.evaluate(() => window.drownlightFirstFrame);
  console.log(`time to the title screen: ${firstFrame.toFixed(0)} ms after navigation`);
  check(!(await page.evaluate(() => document.getElementById("message").open)),
        "a later visit finds its settings (no message)");
  check(g.elementOf(d, "Options", "Check5").value === chosen, "a reload keeps the settings");

  step = "damaged settings";
  await page.evaluate(() => localStorage.setItem("drownlight/CFG.INI", "\u0001garbage\r\n"));
  await page.reload();
  await page.waitForFunction(() => document.getElementById("message").open, {timeout: 20000});
  check(/CFG\.INI/.test(await page.$eval("#message-text", (e) => e.textContent)),
        "damaged stored settings are reported as a damaged file is");
  await page.click("#message-ok");
  d = await g.waitFor("the title screen after the damaged settings", g.shown("UnivTS"));

  step = "exit";
  await g.click(d, "UnivTS", "Quit");
  await page.waitForFunction(() => document.querySelectorAll("canvas").length === 0 &&
                             /ended/.test(document.getElementById("notes").textContent),
                             {timeout: 10000});
  check(true, "x ends the game and the page says so");
  await g.close();
}

// ---------------------------------------------------------------------------------------------
async function loading() {
  // Over a 10 Mbit/s line the indicator counts the module's bytes up to the whole.
  step = "loading indicator";
  const g = await openPage();
  const cdp = await g.page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {offline: false, latency: 20,
    downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
  await g.page.evaluateOnNewDocument(() => {
    window.drownlightLoading = [];
    new MutationObserver(() => {
      const t = document.getElementById("loading-text");
      if (t && t.textContent) window.drownlightLoading.push(t.textContent);
    }).observe(document, {subtree: true, childList: true, characterData: true});
  });
  const started = Date.now();
  await g.page.goto(server.url);
  await g.waitFor("the title screen over the slow line", g.shown("UnivTS"), 60000);
  const seen = await g.page.evaluate(() => window.drownlightLoading);
  const wasm = fs.statSync(path.join(pageDir, "drownlight.wasm")).size;
  const whole = `${(wasm / 1e6).toFixed(1)} MB`;
  const steps = new Set(seen.filter((t) => t.endsWith(`of ${whole}`)));
  check(steps.size >= 3 && seen.includes(`${whole} of ${whole}`),
        `the loading indicator counts the bytes up to the whole (${steps.size} steps to ${whole})`);
  console.log(`over 10 Mbit/s the title screen came ${Date.now() - started} ms after the visit ` +
              `began (the module ${(fs.statSync(path.join(pageDir, "drownlight.wasm.br")).size / 1e6).toFixed(2)} MB as Brotli)`);
  await g.close();

  // Faults: each says in the page what went wrong and what to do.
  const faults = [
    ["a blocked drownlight.wasm", (r) => r.url().includes("drownlight.wasm") ? r.abort("blockedbyclient") : r.continue(),
     /drownlight\.wasm, could not be fetched/, /reload/i],
    ["a missing drownlight.wasm", (r) => r.url().includes("drownlight.wasm")
      ? r.respond({status: 404, contentType: "text/plain", body: "not found"}) : r.continue(),
     /answered "404/, /beside index\.html/],
    ["a missing drownlight.js", (r) => r.url().includes("drownlight.js")
      ? r.respond({status: 404, contentType: "text/plain", body: "not found"}) : r.continue(),
     /drownlight\.js, could not be loaded/, /beside/],
    ["a damaged drownlight.wasm", (r) => r.url().includes("drownlight.wasm")
      ? r.respond({status: 200, contentType: "application/wasm", body: Buffer.from("not a module")}) : r.continue(),
     /could not start it/, /same build/],
  ];
  for (const [what, handle, says, todo] of faults) {
    step = what;
    const f = await openPage({watch: false});
    await f.page.setRequestInterception(true);
    f.page.on("request", handle);
    await f.page.goto(server.url);
    await f.page.waitForSelector("#failure:not([hidden])", {timeout: 20000});
    const text = await f.page.$eval("#failure", (e) => e.textContent);
    check(says.test(text) && todo.test(text), `${what}: the page says what went wrong and what to do`);
    check(await f.page.$eval("#loading", (e) => e.hidden), `${what}: the loading indicator goes`);
    await f.close();
  }

  step = "opened from disk";
  const local = await openPage({watch: false});
  await local.page.goto("file://" + path.join(pageDir, "index.html"));
  await local.page.waitForSelector("#failure:not([hidden])", {timeout: 20000});
  const command = await local.page.$eval("#failure-command", (e) => e.textContent);
  check(command === `python3 -m http.server -d '${pageDir}' 8000`,
        "a page opened from disk says to serve it, with the command");
  await local.close();
}

// ---------------------------------------------------------------------------------------------
async function viewport() {
  step = "resize";
  const g = await openPage({viewport: {width: 1920, height: 1080}});
  await g.page.goto(server.url);
  let d = await g.waitFor("the title screen at 1920x1080", g.shown("UnivTS"));
  check(d.scale === 2, "at 1920x1080 the screens are twice their size");
  // The frame in the viewport, where the rule puts it, and its Start clickable.
  async function placed(name, scale, size) {
    await g.page.setViewport(size);
    const x = await g.waitFor(`the ${name} at scale ${scale}`, (y) => y.scale === scale && g.shown(name)(y));
    const p = await until(`the ${name} placed anew`, async () => {
      const q = await placement(g, await g.describe(), name);
      return q.frame.x === q.x && q.frame.y === q.y ? q : null;
    }, 5000).catch(() => null);
    check(p !== null && p.frame.x >= 0 && p.frame.y >= 0 && p.frame.x + p.frame.width <= size.width &&
          p.frame.y + p.frame.height <= size.height,
          `at ${size.width}x${size.height} the ${name} is placed by the rule, whole in the page`);
    return x;
  }
  d = await placed("UnivTS", 1, {width: 800, height: 600});
  await g.click(d, "UnivTS", "Begin");
  d = await g.waitFor("the options screen after Start at 800x600", g.shown("Options"));
  check(true, "at 800x600 Start is clickable");
  d = await placed("Options", 2, {width: 1920, height: 1080});
  await g.click(d, "Options", "OKBtn");
  await g.waitFor("the alert after Start at 1920x1080", (x) => g.elementOf(x, "Options", "GReady").visible);
  check(true, "back at 1920x1080 Start is clickable");
  d = await g.waitFor("the play field", g.shown("PlayFld"));
  await g.close();

  // A phone upright: the screens shrink to fit, the on-screen controls play the game.
  step = "phone";
  const phone = await openPage({viewport: {width: 390, height: 844, isMobile: true, hasTouch: true,
                                           deviceScaleFactor: 3}});
  const {page} = phone;
  await page.goto(server.url);
  d = await phone.waitFor("the title screen on the phone", phone.shown("UnivTS"));
  check(d.scale < 1 && d.paintScale === 1, `on the phone the screens are shown at ${d.scale.toFixed(2)}`);
  check(await page.$eval("#touch", (e) => getComputedStyle(e).display !== "none"),
        "a touch screen shows the on-screen controls");
  const size = async (id) => page.$eval(id, (e) => { const r = e.getBoundingClientRect(); return Math.min(r.width, r.height); });
  check((await size("#fire")) >= 64 && (await size("#stick")) >= 120 && (await size("#pause-button")) >= 44,
        "the controls are thumb-sized");
  d = await phone.waitFor("the title screen", phone.shown("UnivTS"));
  await phone.tap(d, "UnivTS", "Begin");
  d = await phone.waitFor("the options screen after a tap", phone.shown("Options"));
  const ticked = phone.elementOf(d, "Options", "Check4").value;
  await phone.tap(d, "Options", "Check4");
  await phone.waitFor("a tapped check box to change", (x) => phone.elementOf(x, "Options", "Check4").value !== ticked);
  await phone.tap(d, "Options", "Check4");
  await phone.waitFor("the check box to change back", (x) => phone.elementOf(x, "Options", "Check4").value === ticked);
  await phone.tap(d, "Options", "OKBtn");
  d = await phone.waitFor("the play field after a tap", phone.shown("PlayFld"));
  check(true, "taps work the buttons and the check boxes");
  const title = await placement(phone, d, "PlayFld");
  const controlsTop = await page.$eval("#stick", (e) => e.getBoundingClientRect().top);
  check(title.frame.x >= 0 && title.frame.x + title.frame.width <= 390 &&
        title.frame.y + title.frame.height <= controlsTop, "the play field fits above the controls");
  await shoot(phone, d, "PlayFld", "web-phone.png");
  const center = async (id) => page.$eval(id, (e) => {
    const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2, r.width];
  });
  // Steering: the thumb held on the stick's left.
  let s = await phone.running();
  let moved = false;
  for (let attempt = 0; attempt < 5 && !moved; attempt++) {
    const shipBefore = s.PlayFld.Ship.Left;
    const [x, y, w] = await center("#stick");
    await page.touchscreen.touchStart(x, y);
    await page.touchscreen.touchMove(x - w * 0.4, y);
    moved = await until("the sub to move left", async () =>
      (await phone.state()).PlayFld.Ship.Left < shipBefore, 1500).catch(() => false);
    await page.touchscreen.touchEnd();
    s = await phone.running();
  }
  check(moved, "the stick steers the sub");
  const [fx, fy] = await center("#fire");
  s = await phone.running();
  await page.touchscreen.tap(fx, fy);
  check(await until("a volley", async () => (await phone.state()).State.Weapons < s.State.Weapons, 5000)
          .catch(() => false), "Fire launches a volley");
  s = await phone.running();
  const [sx, sy] = await center("#shield");
  await page.touchscreen.tap(sx, sy);
  check(await until("the shield", async () => {
    const t = await phone.state();
    return t.State.ShieldUp !== 0 && t.PlayFld.PShield.Visible;
  }, 5000).catch(() => false), "Shield raises the shield, and it shows");
  const [px, py] = await center("#pause-button");
  await page.touchscreen.tap(px, py);
  await until("the game to pause", async () => (await phone.state()).State.PauseToggle === 1, 5000);
  check(await phone.standsStill(d, "PlayFld"), "Pause holds the game");
  await phone.close();
}

// ---------------------------------------------------------------------------------------------
async function hiddenAndPads() {
  // Another tab in front for 5 s: the game pauses as the desktop's does when it loses the focus.
  step = "hidden page";
  const g = await openPage();
  await g.page.goto(server.url);
  let d = await g.startGame();
  const s = await g.running();
  const other = await g.context.newPage();
  await other.bringToFront();
  check(await g.page.evaluate(() => document.visibilityState) === "hidden", "the page is hidden");
  await until("the pause", async () => (await g.state()).State.PauseToggle === 1, 10000);
  // A mine that met the sub just as the page went away plays its sequence to the end first (as
  // on the desktop), slowly in a hidden page: the field is taken once it stands still.
  check(await g.standsStill(d, "PlayFld", 40000), "the field stands still once paused");
  const frameBefore = await g.frame(d, "PlayFld");
  const livesPaused = (await g.state()).State.Lives;
  await sleep(5000);
  const after = await g.state();
  // At most that one sub lost between the last look and the pause; a game running on while
  // hidden loses more.
  check(after.State.PauseToggle === 1 && after.State.Lives === livesPaused &&
        s.State.Lives - livesPaused <= 1,
        `a hidden page pauses the game (lives ${s.State.Lives}, ${livesPaused} at the pause, then ${after.State.Lives})`);
  check(await g.frame(d, "PlayFld") === frameBefore, "the paused field is the same frame 5 s later");
  await g.page.bringToFront();
  await other.close();
  await sleep(500);
  check((await g.state()).State.PauseToggle === 1, "coming back leaves the game paused");
  // A game that begins while the player is away begins paused.
  await g.page.keyboard.press("p");
  await until("the game to go on", async () => (await g.state()).State.PauseToggle === 0, 5000);
  await g.page.keyboard.press("Escape");
  d = await g.waitFor("the title screen", g.shown("UnivTS"));
  await g.click(d, "UnivTS", "Begin");
  d = await g.waitFor("the options screen", g.shown("Options"));
  await g.click(d, "Options", "OKBtn");
  await g.waitFor("the alert", (x) => g.elementOf(x, "Options", "GReady").visible, 5000);
  const away = await g.context.newPage();
  await away.bringToFront();
  d = await g.waitFor("the play field", g.shown("PlayFld"));
  const begun = await until("the new game paused", async () => {
    const t = await g.state();
    return t.State.PauseToggle === 1 ? t : null;
  }, 10000).catch(() => null);
  await sleep(2000);
  const later = await g.state();
  check(begun !== null && later.State.PauseToggle === 1 && later.State.Lives === begun.State.Lives &&
        JSON.stringify(later.PlayFld.Aster1) === JSON.stringify(begun.PlayFld.Aster1),
        "a game that begins while the page is hidden begins paused");
  await g.page.bringToFront();
  await away.close();
  // A window losing the focus does the same.
  await g.page.keyboard.press("p");
  await until("the game to go on", async () => (await g.state()).State.PauseToggle === 0, 5000);
  await g.page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  check(await until("the pause", async () => (await g.state()).State.PauseToggle === 1, 10000)
          .catch(() => false), "a window losing the focus pauses the game");
  await g.close();

  // A game pad, through a stubbed navigator.getGamepads.
  step = "game pad";
  const p = await openPage({settings: null, before: () => {
    const button = () => ({pressed: false, touched: false, value: 0});
    // Its stick rests a little right of the middle: the game takes its rest where it stands.
    window.testPad = {id: "test pad", index: 0, connected: true, mapping: "standard",
                      axes: [0.5, 0, 0, 0], buttons: Array.from({length: 17}, button)};
    navigator.getGamepads = () => [window.testPad, null, null, null];
  }});
  const setPad = (axes, pressed) => p.page.evaluate((a, b) => {
    window.testPad.axes = [...a, 0, 0];
    window.testPad.buttons.forEach((x, i) => { x.pressed = b.includes(i); x.value = b.includes(i) ? 1 : 0; });
  }, axes, pressed);
  await p.page.goto(server.url);
  // The first visit's message is answered by the pad's A.
  await p.page.waitForFunction(() => document.getElementById("message").open, {timeout: 20000});
  await setPad([0.5, 0], [0]);
  check(await p.page.waitForFunction(() => !document.getElementById("message").open, {timeout: 5000})
          .then(() => true, () => false), "the pad's A answers the message box");
  await setPad([0.5, 0], []);
  d = await p.startGame();
  let t = await p.running();
  check(t.Joystick.JoyCenterX === 16384, "the game finds the pad, its stick at rest");
  let steered = false;
  for (let attempt = 0; attempt < 5 && !steered; attempt++) {
    const shipBefore = t.PlayFld.Ship.Left;
    await setPad([-1, 0], []);
    steered = await until("the sub to move left", async () =>
      (await p.state()).PlayFld.Ship.Left < shipBefore, 2000).catch(() => false);
    await setPad([0.5, 0], []);
    t = await p.running();
  }
  check(steered, "the pad's stick steers the sub");
  await setPad([0.5, 0], [0]);  // A
  check(await until("a volley", async () => (await p.state()).State.Weapons < t.State.Weapons, 5000)
          .catch(() => false), "the pad's A fires");
  await setPad([0.5, 0], []);
  t = await p.running();
  await setPad([0.5, 0], [14]);  // the d-pad's left
  check(await until("the sub to move left", async () =>
    (await p.state()).PlayFld.Ship.Left < t.PlayFld.Ship.Left, 3000).catch(() => false),
        "the pad's d-pad steers");
  await setPad([0.5, 0], []);
  await p.close();
}

// ---------------------------------------------------------------------------------------------
async function menus() {
  // The title and options screens by keyboard alone, then by a game pad alone.
  const focusedOn = (d, screen) => {
    const e = d && g.screenOf(d, screen) && g.screenOf(d, screen).elements.find((x) => x.focused);
    return e ? e.name : null;
  };
  step = "menus by keyboard";
  let g = await openPage();
  await g.page.goto(server.url);
  let d = await g.waitFor("the title screen", g.shown("UnivTS"));
  check(focusedOn(d, "UnivTS") === null, "no focus shows before a key");
  await g.page.keyboard.press("Tab");
  d = await g.waitFor("a focus on the title", (x) => focusedOn(x, "UnivTS") !== null, 5000);
  const first = focusedOn(d, "UnivTS");
  await g.page.keyboard.down("Shift");
  await g.page.keyboard.press("Tab");
  await g.page.keyboard.up("Shift");
  d = await g.waitFor("the focus back", (x) => focusedOn(x, "UnivTS") !== first, 5000);
  check(focusedOn(d, "UnivTS") === "Begin", `Tab and Shift+Tab move the focus (${first}, then Begin)`);
  await g.page.keyboard.press("Enter");
  d = await g.waitFor("the options screen after Enter", g.shown("Options"));
  // Down the controls to a check box, which Space ticks as a click does.
  let box = null;
  for (let i = 0; i < 20 && !box; i++) {
    await g.page.keyboard.press("ArrowDown");
    d = await g.waitFor("the focus", (x) => focusedOn(x, "Options") !== null, 5000);
    const name = focusedOn(d, "Options");
    if (/^Check/.test(name)) box = name;
  }
  const before = g.elementOf(d, "Options", box).value;
  await g.page.keyboard.press("Space");
  d = await g.waitFor("the check box to change", (x) => g.elementOf(x, "Options", box).value !== before, 5000);
  check(true, `the arrows move the focus to ${box} and Space ticks it`);
  await g.page.keyboard.press("Space");
  await g.waitFor("the check box back", (x) => g.elementOf(x, "Options", box).value === before, 5000);
  await g.page.keyboard.press("Enter");
  await g.waitFor("the alert after Enter", (x) => g.elementOf(x, "Options", "GReady").visible);
  await g.waitFor("the play field", g.shown("PlayFld"));
  check(true, "Enter on the options screen starts a game");
  await g.close();

  step = "menus by game pad";
  g = await openPage({before: () => {
    const button = () => ({pressed: false, touched: false, value: 0});
    window.testPad = {id: "test pad", index: 0, connected: true, mapping: "standard",
                      axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, button)};
    navigator.getGamepads = () => [window.testPad, null, null, null];
  }});
  const press = async (b, what, test) => {
    await g.page.evaluate((i) => { window.testPad.buttons[i].pressed = true; window.testPad.buttons[i].value = 1; }, b);
    const x = await g.waitFor(what, test, 5000);
    await g.page.evaluate((i) => { window.testPad.buttons[i].pressed = false; window.testPad.buttons[i].value = 0; }, b);
    await sleep(100);  // read let go
    return x;
  };
  await g.page.goto(server.url);
  d = await g.waitFor("the title screen", g.shown("UnivTS"));
  d = await press(0, "the options screen after A", g.shown("Options"));
  check(true, "the pad's A presses Start on the title");
  box = null;
  for (let i = 0; i < 20 && !box; i++) {
    const was = focusedOn(d, "Options");
    d = await press(13, "the focus to move", (x) => focusedOn(x, "Options") !== null && focusedOn(x, "Options") !== was);
    if (/^Check/.test(focusedOn(d, "Options"))) box = focusedOn(d, "Options");
  }
  const was = g.elementOf(d, "Options", box).value;
  d = await press(0, "the check box to change", (x) => g.elementOf(x, "Options", box).value !== was);
  check(true, `the d-pad moves the focus to ${box} and A ticks it`);
  await press(0, "the check box back", (x) => g.elementOf(x, "Options", box).value === was);
  await press(9, "the alert after Start", (x) => g.elementOf(x, "Options", "GReady").visible);
  await g.waitFor("the play field", g.shown("PlayFld"));
  check(true, "the pad's Start starts a game from the options screen");
  await g.close();
}

// ---------------------------------------------------------------------------------------------
async function pageControls() {
  step = "page controls";
  const g = await openPage();
  const {page} = g;
  await page.goto(server.url);
  await g.waitFor("the title screen", g.shown("UnivTS"));
  check(await page.$eval("#help", (e) => e.getBoundingClientRect().width > 200 && /Space/.test(e.textContent)),
        "the key help shows beside the game");
  // Sound off, kept for the next visit: the game then plays silently.
  await page.click("#mute");
  check(await page.evaluate(() => localStorage.getItem("drownlight/muted")) === "1" &&
        await page.$eval("#mute", (e) => e.textContent) === "Sound: off", "the sound button turns sound off");
  await page.reload();
  await g.startGame();
  check(await page.$eval("#mute", (e) => e.textContent) === "Sound: off" &&
        await page.evaluate(() => Module.page.soundsStarted) === 0, "sound stays off at the next visit");
  await page.click("#mute");
  check(await page.evaluate(() => localStorage.getItem("drownlight/muted")) === "0", "and turns back on");
  // The game under way when the page goes away is kept, as far as it went.
  await page.reload();
  await g.waitFor("the title screen", g.shown("UnivTS"));
  await page.click("#replays-button");
  const listed = await page.$$eval("#replay-list li", (items) => items.map((i) => i.textContent));
  check(listed.length === 1 && /under way/.test(listed[0]),
        `a game under way when the page went away is kept (${listed[0]})`);
  // Escape closes the list, and only the list: the title screen behind it takes no key.
  await page.keyboard.press("Escape");
  check(await until("the list closed", () => page.$eval("#replays", (e) => !e.open), 5000)
          .catch(() => false) && !(await g.notes()).some((n) => /ended/.test(n)),
        "Escape closes the replays list and leaves the game alone");
  // Full screen with the page's button; F11 is left to the browser.
  await page.click("#fullscreen");
  check(await until("full screen", () => page.evaluate(() => Boolean(document.fullscreenElement)), 5000)
          .catch(() => false), "the full-screen button takes the page full screen");
  await page.click("#fullscreen");
  await until("the window again", () => page.evaluate(() => !document.fullscreenElement), 5000);
  await page.evaluate(() => window.addEventListener("keydown", (e) => {
    if (e.key === "F11") window.f11Taken = e.defaultPrevented;
  }));
  await page.keyboard.press("F11");
  check(await page.evaluate(() => window.f11Taken) === false, "F11 is left to the browser");
  await g.close();
}

// ---------------------------------------------------------------------------------------------
async function offline() {
  // A copy of the page on a server that goes away after the first visit.
  step = "offline";
  const copy = path.join(work, "page-copy");
  fs.cpSync(pageDir, copy, {recursive: true});
  let own = await servePage(copy);
  const g = await openPage({watch: "page"});  // the requests to the server that went away fail
  await g.page.goto(own.url);
  await g.waitFor("the title screen", g.shown("UnivTS"));
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await until("the offline copy", () => g.page.evaluate(async () => {
    const names = await caches.keys();
    if (names.length !== 1) return null;
    const keys = await (await caches.open(names[0])).keys();
    return keys.length >= 4 ? names[0] : null;
  }), 30000);
  const port = new URL(own.url).port;
  await own.stop();
  await g.page.reload();
  let d = await g.startGame();
  const mines = (x) => JSON.stringify(g.screenOf(x, "PlayFld").elements.filter((e) => e.name.startsWith("Aster1")));
  const minesBefore = mines(d);
  check(await g.waitFor("the mines to move", (x) => mines(x) !== minesBefore).then(() => true, () => false),
        "with the server gone the page loads and plays from its offline copy");

  // A new build: the next visit installs it, the one after plays it.
  step = "new build";
  const build = cached.replace("drownlight-", "");
  const next = build.split("").reverse().join("");
  for (const name of ["index.html", "sw.js"]) {
    const file = path.join(copy, name);
    fs.writeFileSync(file, fs.readFileSync(file, "utf8").replaceAll(build, next)
                     .replace("<title>Drownlight</title>", "<title>Drownlight, new</title>"));
  }
  own = await servePage(copy, {port});
  await g.page.reload();
  await until("the new build's offline copy", () => g.page.evaluate(async (n) => {
    const r = await navigator.serviceWorker.getRegistration();
    return (await caches.keys()).includes(`drownlight-${n}`) && r && !r.installing && !r.waiting &&
           r.active && r.active.state === "activated";
  }, next), 30000);
  await g.page.reload();
  await g.waitFor("the title screen of the new build", g.shown("UnivTS"));
  check(await g.page.title() === "Drownlight, new", "a new build takes the offline copy's place");
  await own.stop();
  await g.close();
}

// ---------------------------------------------------------------------------------------------
async function desktopRecording() {
  step = "desktop recording";
  const folder = process.env.DROWNLIGHT_DESKTOP_RECORDING;
  const g = await openPage({stateLog: true});
  await g.page.goto(server.url);
  await g.waitFor("the title screen", g.shown("UnivTS"));
  const drop = (bytes, name) => g.page.evaluate((data, fileName) => {
    const file = new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], fileName);
    const transfer = new DataTransfer();
    transfer.items.add(file);
    document.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, bytes.toString("base64"), name);
  // Something that is no recording, then a damaged one: the game goes on as usual.
  await drop(Buffer.from("hello"), "hello.replay");
  check(await until("the note", async () => (await g.notes()).some((n) => /not a Drownlight recording/.test(n)), 5000)
          .catch(() => false), "a file that is no recording is refused with a note");
  if (!folder) {
    console.log("skipped: a desktop recording in the page (DROWNLIGHT_DESKTOP_RECORDING not set)");
    await g.close();
    return;
  }
  const recording = fs.readFileSync(path.join(folder, "desktop.replay"));
  const damaged = Buffer.from(recording);
  damaged[damaged.length - 1] ^= 0xFF;
  await Promise.all([g.page.waitForNavigation(), drop(damaged, "damaged.replay")]);
  check(await until("the note", async () => (await g.notes()).some((n) => /damaged\.replay cannot be played/.test(n)), 10000)
          .catch(() => false), "a damaged recording is refused with a note, and the game starts");
  await g.waitFor("the title screen", g.shown("UnivTS"));

  await Promise.all([g.page.waitForNavigation(), drop(recording, "desktop.replay")]);
  await until("the replay's caption", () => g.page.evaluate(() =>
    [...document.querySelectorAll(".window .caption")].some((c) => c.textContent === "Drownlight - replay")), 20000);
  check(true, "a recording dropped on the page plays, captioned as a replay");
  await until("the end of the replay", async () => (await g.notes()).some((n) => /played to its end/.test(n)), 120000);
  const pageLog = (await g.stateLog()).map(stateOf);
  const desktopLog = fs.readFileSync(path.join(folder, "desktop.log"), "utf8").trim().split("\n").map(stateOf);
  const firstDifference = desktopLog.findIndex((line, i) => line !== pageLog[i]);
  check(pageLog.length === desktopLog.length && firstDifference < 0,
        `the desktop's recording plays in the page tick for tick (${desktopLog.length - 1} ticks` +
        `${firstDifference >= 0 ? `; first difference at line ${firstDifference + 1} of ${pageLog.length}` : ""})`);
  await g.close();
}

// ---------------------------------------------------------------------------------------------
async function lacking() {
  // Bad input: a browser without WebAssembly, one without Web Audio, one refusing storage.
  const missing = [["WebAssembly", () => { delete window.WebAssembly; }],
                   ["Web Audio", () => { delete window.AudioContext; delete window.webkitAudioContext; }]];
  for (const [what, remove] of missing) {
    step = `no ${what}`;
    const g = await openPage({before: remove});
    await g.page.goto(server.url);
    const notes = await until("a note", async () => {
      const n = await g.notes();
      return n.some((x) => x.includes(what)) ? n : null;
    }, 10000).catch(() => []);
    check(notes.some((n) => n.includes(what)), `without ${what} the page says so`);
    if (what === "WebAssembly") {
      check(!(await g.page.evaluate(() => Boolean(window.Module && Module.calledRun))),
            "without WebAssembly the game does not start");
    } else {
      await g.waitFor("the title screen", g.shown("UnivTS"));
      check(true, "without Web Audio the game still starts");
    }
    await g.close();
  }
  step = "storage refused";
  const g = await openPage({settings: null, before: () => Object.defineProperty(window, "localStorage", {
    get() { throw new DOMException("refused", "SecurityError"); }})});
  await g.page.goto(server.url);
  await g.page.waitForFunction(() => document.getElementById("message").open, {timeout: 20000});
  await g.page.click("#message-ok");
  await g.waitFor("the title screen", g.shown("UnivTS"));
  const refusals = (await g.notes()).filter((n) => n.includes("keeps no settings"));
  check(refusals.length === 1, "refused storage: the game runs and says so once");
  await g.close();
}

try {
  const parts = [firstVisit, loading, viewport, hiddenAndPads, menus, pageControls, offline,
                 desktopRecording, lacking];
  // DROWNLIGHT_PAGE_PARTS=offline,viewport runs only those parts (by their function's name).
  const only = (process.env.DROWNLIGHT_PAGE_PARTS || "").split(",").filter(Boolean);
  for (const part of parts.filter((p) => only.length === 0 || only.includes(p.name))) {
    try {
      await part();
    } catch (error) {
      failures.push(`${step}: ${error.message}`);
      console.log(`FAIL ${step}: ${error.stack}`);
    }
  }
} finally {
  await browser.close();
  await server.stop();
  fs.rmSync(work, {recursive: true, force: true});
}
for (const p of problems) console.log(`console error: ${p}`);
check(problems.length === 0, "the console shows no error");
console.log(`page test: ${failures.length === 0 ? "passed" : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
