// A static server for the page on 127.0.0.1, for the browser tests and the benchmark. It serves
// as docs/web.md asks a real server to: drownlight.wasm as application/wasm, and the
// precompressed drownlight.wasm.br or .gz in its place (with Content-Encoding) when the browser
// accepts them. `requests` counts what was asked for, by path; stop() ends every connection at
// once, as a server that went away; `port` (a free one unless given) lets a test bring the same
// server back.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

export async function servePage(pageDir, {compressed = true, port = 0} = {}) {
  const root = path.resolve(pageDir);
  const requests = new Map();
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    requests.set(name, (requests.get(name) || 0) + 1);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {"Content-Type": "text/plain"});
      response.end("not found");
      return;
    }
    const headers = {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-cache"};
    let body = file;
    const accepted = String(request.headers["accept-encoding"] || "");
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (compressed && file.endsWith(".wasm") && accepted.includes(encoding) &&
          fs.existsSync(file + suffix)) {
        body = file + suffix;
        headers["Content-Encoding"] = encoding;
        headers["Vary"] = "Accept-Encoding";
        break;
      }
    }
    headers["Content-Length"] = fs.statSync(body).size;
    response.writeHead(200, headers);
    fs.createReadStream(body).pipe(response);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    stop() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
