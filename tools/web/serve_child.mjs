// tools/web/serve.js started as a child process on a free port, for the browser test and the
// measuring script: resolves once it says where it serves. `output()` is all it has written
// (the request log with --log).
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export async function startServer(root, extraArgs = []) {
  const server = spawn(process.execPath, [path.join(here, 'serve.js'), '--root', root, '--port', '0', ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  let text = '';
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { url, output: () => text, stop: () => server.kill('SIGTERM') };
}
