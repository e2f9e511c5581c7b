// The page in Debian's headless chromium: node page_test.mjs PAGE_DIR [SCREENSHOT_DIR]
// Serves PAGE_DIR on 127.0.0.1, then: the page loads and the first visit reports the missing
// settings once; the title screen appears in place; Start opens the options screen; Start there
// runs the alert and begins a game; the mines move; an arrow key moves the sub; Pause stops the
// field; a reload keeps the settings; the console shows no error. Prints the time to the title
// screen, the tick period's figures and the drawing's cost a frame (over DROWNLIGHT_TICK_SECONDS
// of play, 4 unless set). With
// SCREENSHOT_DIR, writes web-title.png, web-options.png and web-playfield.png there.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [pageArg, shotDir] = process.argv.slice(2);
const pageDir = pageArg && path.resolve(pageArg);
if (!pageArg) {
  console.error("usage: node page_test.mjs PAGE_DIR [SCREENSHOT_DIR]");
  process.exit(2);
}
const kTwips = 15;
// The browser's window; DROWNLIGHT_VIEWPORT=1920x1200 shows the game at twice its size.
const [viewWidth, viewHeight] = (process.env.DROWNLIGHT_VIEWPORT || "1280x1000").split("x").map(Number);
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm"};

const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = path.join(pageDir, name === "/" ? "index.html" : name);
  if (!file.startsWith(pageDir) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "drownlight-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
         "--disable-gpu", `--window-size=${viewWidth},${viewHeight}`],
});
const failures = [];
const problems = [];  // console errors and page errors
let step = "start";
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

try {
  const page = await browser.newPage();
  await page.setViewport({width: viewWidth, height: viewHeight});
  page.on("console", (m) => { if (m.type() === "error") problems.push(`${step}: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`${step}: ${e.message}`));

  const describe = () => page.evaluate(() =>
    typeof Module === "object" && Module.calledRun && Module.UTF8ToString
      ? JSON.parse(Module.UTF8ToString(Module._drownlight_describe())) : null);
  const screenOf = (d, name) => d && d.screens.find((s) => s.name === name);
  const elementOf = (d, screen, name) => screenOf(d, screen).elements.find((e) => e.name === name);
  async function waitFor(what, test, ms = 10000) {
    const end = Date.now() + ms;
    for (;;) {
      const d = await describe();
      if (d && test(d)) return d;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(25);
    }
  }
  const shown = (name) => (d) => screenOf(d, name) && screenOf(d, name).shown;
  const canvas = (d, name) => page.$(`#dl-screen-${screenOf(d, name).id}`);
  async function click(d, screenName, elementName) {
    const box = await (await canvas(d, screenName)).boundingBox();
    const e = elementOf(d, screenName, elementName);
    await page.mouse.click(box.x + (e.left + e.width / 2) * d.scale / kTwips,
                           box.y + (e.top + e.height / 2) * d.scale / kTwips);
  }
  const dialogOpen = () => page.evaluate(() => document.getElementById("message").open);

  // First visit: the missing settings are reported once, the title screen comes up in place.
  step = "load";
  await page.goto(url);
  // The title screen reads the settings as it loads, so the message comes before it.
  await page.waitForFunction(() => document.getElementById("message").open, {timeout: 10000});
  check(/CFG\.INI/.test(await page.$eval("#message-text", (e) => e.textContent)),
        "the first visit reports the missing settings file");
  await page.click("#message-ok");
  let d = await waitFor("the title screen", shown("UnivTS"));
  await sleep(300);
  check(await page.title() === "Drownlight", "the page's title is Drownlight");
  check((await page.$eval("#icon", (l) => l.href)).startsWith("data:image/png"),
        "the game's emblem is the page's icon");
  const title = screenOf(d, "UnivTS");
  const place = await page.$eval(`#dl-window-${title.id}`, (w) => [parseInt(w.style.left),
                                 parseInt(w.style.top), w.parentElement.clientWidth]);
  check(place[0] === Math.floor(title.left * d.scale / kTwips) &&
        place[1] === Math.floor(title.top * d.scale / kTwips),
        "the title screen lies where the placement rule puts it");
  const titleCanvas = await canvas(d, "UnivTS");
  const titleBox = await titleCanvas.boundingBox();
  check(Math.abs(titleBox.x + titleBox.width / 2 - place[2] / 2) <= d.scale,
        "the title screen is centred across the page");
  const shoot = async (x, name, file) => {
    if (shotDir) await (await page.$(`#dl-window-${screenOf(x, name).id}`))
      .screenshot({path: path.join(shotDir, file)});
  };
  await shoot(d, "UnivTS", "web-title.png");

  step = "coin pointer";
  {
    const begin = elementOf(d, "UnivTS", "Begin");
    await page.mouse.move(titleBox.x + (begin.left + begin.width / 2) * d.scale / kTwips,
                          titleBox.y + (begin.top + begin.height / 2) * d.scale / kTwips);
    await sleep(200);
    const cursor = await page.$eval(`#dl-screen-${title.id}`, (c) => c.style.cursor);
    check(cursor.startsWith("url("), "the coin pointer shows over Start");
  }

  step = "options";
  await click(d, "UnivTS", "Begin");
  d = await waitFor("the options screen", shown("Options"));
  check(!screenOf(d, "UnivTS"), "Start on the title screen unloads it");
  await shoot(d, "Options", "web-options.png");
  const before = elementOf(d, "Options", "Check5").value;
  await click(d, "Options", "Check5");
  d = await waitFor("Check5 to change", (x) => elementOf(x, "Options", "Check5").value !== before);
  const chosen = elementOf(d, "Options", "Check5").value;

  step = "alert";
  const started = Date.now();
  await click(d, "Options", "OKBtn");
  await waitFor("the alert", (x) => elementOf(x, "Options", "GReady").visible, 3000);
  d = await waitFor("the play field", shown("PlayFld"), 10000);
  check(Date.now() - started >= 2000, "the game begins after the alert");
  const stored = await page.evaluate(() => localStorage.getItem("drownlight/CFG.INI"));
  check(stored === ` 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n ${chosen} \r\n`,
        "Start keeps the six lines of CFG.INI in the browser's storage");
  check(await page.evaluate(() => Module.page.soundsStarted) > 0, "the game's sounds play");

  step = "play";
  await sleep(300);
  const field = await canvas(d, "PlayFld");
  const shotA = await field.screenshot();
  const minesA = (await describe()).screens.find((s) => s.name === "PlayFld").elements
    .filter((e) => e.name.startsWith("Aster1")).map((e) => `${e.left},${e.top}`).join(" ");
  await sleep(400);
  const shotB = await field.screenshot();
  d = await describe();
  const minesB = elementOf(d, "PlayFld", "Aster1(0)") && screenOf(d, "PlayFld").elements
    .filter((e) => e.name.startsWith("Aster1")).map((e) => `${e.left},${e.top}`).join(" ");
  check(!shotA.equals(shotB) && minesA !== minesB, "the mines move between two screenshots");
  await shoot(d, "PlayFld", "web-playfield.png");

  // The sub may be lost to a mine meanwhile (it comes back in the middle): a few tries.
  step = "arrow";
  let moved = false;
  for (let attempt = 0; attempt < 3 && !moved; attempt++) {
    const shipBefore = elementOf(await describe(), "PlayFld", "Ship").left;
    await page.keyboard.down("ArrowLeft");
    await sleep(300);
    await page.keyboard.up("ArrowLeft");
    moved = elementOf(await describe(), "PlayFld", "Ship").left < shipBefore;
  }
  check(moved, "the left arrow moves the sub left");

  // A tab the browser held back (here the page is kept busy for 1.5 s, so no timer can fire)
  // comes back without a burst of catch-up ticks.
  step = "background";
  const heldGaps = (await describe()).tickGaps.length;
  await page.evaluate(() => { const end = performance.now() + 1500; while (performance.now() < end); });
  await sleep(1000);
  const afterGaps = (await describe()).tickGaps.slice(heldGaps);
  // The gap across the hold itself is long; none after it may be short.
  check(afterGaps.length > 5 && Math.min(...afterGaps) >= 20,
        "after the tab comes back the ticks keep their pace " +
        `(gaps from ${Math.min(...afterGaps).toFixed(1)} to ${Math.max(...afterGaps).toFixed(1)} ms)`);

  // A loss being played out when Pause arrives finishes first: the field must then stand.
  step = "pause";
  await page.keyboard.press("Pause");
  await sleep(1000);
  let still = false;
  let shot = await field.screenshot();
  for (let attempt = 0; attempt < 4 && !still; attempt++) {
    await sleep(500);
    const next = await field.screenshot();
    still = next.equals(shot);
    shot = next;
  }
  check(still, "Pause stops the field");
  await page.keyboard.press("Pause");

  // The tick's period over a few seconds of play (the game may end meanwhile).
  step = "ticks";
  const playing = await describe();
  const gapsBefore = playing.tickGaps.length;
  await sleep(1000 * Number(process.env.DROWNLIGHT_TICK_SECONDS || 4));
  const played = await describe();
  const gaps = played.tickGaps.slice(gapsBefore);
  const paints = played.paints - playing.paints;
  if (paints > 0)
    console.log(`drawing: ${((played.paintMs - playing.paintMs) / paints).toFixed(3)} ms a ` +
                `frame over ${paints} frames (drawn and put on the canvas)`);
  if (gaps.length > 10) {
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    const deviations = gaps.map((g) => Math.abs(g - 39)).sort((a, b) => a - b);
    const p99 = deviations[Math.min(deviations.length - 1, Math.floor(deviations.length * 0.99))];
    console.log(`tick period: mean ${mean.toFixed(2)} ms over ${gaps.length} ticks, ` +
                `99th percentile deviation from 39 ms: ${p99.toFixed(2)} ms`);
  }

  step = "reload";
  await page.reload();
  d = await waitFor("the title screen after the reload", shown("UnivTS"));
  const firstFrame = await page.evaluate(() => window.drownlightFirstFrame);
  console.log(`time to the title screen: ${firstFrame.toFixed(0)} ms after navigation`);
  await sleep(500);
  check(!(await dialogOpen()), "a later visit finds its settings (no message)");
  check(elementOf(d, "Options", "Check5").value === chosen, "a reload keeps the settings");

  step = "damaged settings";
  await page.evaluate(() => localStorage.setItem("drownlight/CFG.INI", "\u0001garbage\r\n"));
  await page.reload();
  await page.waitForFunction(() => document.getElementById("message").open, {timeout: 10000});
  check(/CFG\.INI/.test(await page.$eval("#message-text", (e) => e.textContent)),
        "damaged stored settings are reported as a damaged file is");
  await page.click("#message-ok");
  d = await waitFor("the title screen after the damaged settings", shown("UnivTS"));

  step = "exit";
  await click(d, "UnivTS", "Quit");
  await page.waitForFunction(() => document.querySelectorAll("canvas").length === 0 &&
                             /ended/.test(document.getElementById("notes").textContent),
                             {timeout: 5000});
  check(true, "x ends the game and the page says so");

  // Bad input: a browser without WebAssembly, one without Web Audio, one refusing storage.
  const notesOf = (p) => p.$$eval("#notes div", (lines) => lines.map((l) => l.textContent));
  const lacking = [["WebAssembly", () => { delete window.WebAssembly; }],
                   ["Web Audio", () => { delete window.AudioContext; delete window.webkitAudioContext; }]];
  for (const [what, remove] of lacking) {
    step = `no ${what}`;
    const other = await browser.newPage();
    other.on("pageerror", (e) => problems.push(`${step}: ${e.message}`));
    await other.evaluateOnNewDocument(remove);
    await other.goto(url);
    await sleep(1000);
    const notes = await notesOf(other);
    check(notes.some((n) => n.includes(what)), `without ${what} the page says so`);
    const running = await other.evaluate(() => Boolean(window.Module && Module.calledRun));
    check(running === (what !== "WebAssembly"),
          `without ${what} the game ${what === "WebAssembly" ? "does not start" : "still starts"}`);
    await other.close();
  }
  step = "storage refused";
  const closed = await browser.newPage();
  closed.on("pageerror", (e) => problems.push(`${step}: ${e.message}`));
  await closed.evaluateOnNewDocument(() => Object.defineProperty(window, "localStorage", {
    get() { throw new DOMException("refused", "SecurityError"); }}));
  await closed.goto(url);
  await closed.waitForFunction(() => document.getElementById("message").open, {timeout: 10000});
  await closed.click("#message-ok");
  await closed.waitForFunction(() => document.querySelector(".window[style*=block]"), {timeout: 5000});
  const refusals = (await notesOf(closed)).filter((n) => n.includes("keeps no settings"));
  check(refusals.length === 1, "refused storage: the game runs and says so once");
  await closed.close();
} catch (error) {
  failures.push(`${step}: ${error.message}`);
  console.log(`FAIL ${step}: ${error.stack}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
for (const p of problems) console.log(`console error: ${p}`);
check(problems.length === 0, "the console shows no error");
process.exit(failures.length === 0 ? 0 : 1);
