// A plain static file server for build/web on 127.0.0.1 and a free port: no special headers,
// as any static host serves the page. It counts the bytes it sends, for the budgets.
import {createReadStream, promises as fs} from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.css': 'text/css',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

export async function serve(root) {
  root = path.resolve(root);
  let sent = 0;
  const server = http.createServer(async (request, response) => {
    let file;
    try {
      const url = new URL(request.url, 'http://localhost');
      file = path.join(root, decodeURIComponent(url.pathname));
      if (file !== root && !file.startsWith(root + path.sep)) throw new Error('outside');
      if ((await fs.stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const {size} = await fs.stat(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': size,
      });
      createReadStream(file)
          .on('data',
              (chunk) => {
                sent += chunk.length;
              })
          .pipe(response);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    /// The bytes of files sent so far.
    sent: () => sent,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
