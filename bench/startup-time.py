#!/usr/bin/env python3
"""Time from starting vorn-player to its first request reaching a local screen server.

Starts a small HTTP server on 127.0.0.1 that notes when the first request arrives, starts the
player with settings of its own pointing at that server (headless: QT_QPA_PLATFORM=offscreen),
and stops the player once the request is in. Prints each run and the median.

    bench/startup-time.py build/release/src/app/vorn-player [runs]

Run it inside scripts/headless, which gives the player a session bus and an unlocked keyring.
With STARTUP_SHOW_PATH=1 it also prints the method and path of each request it answers.
"""
import http.server
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time


class FirstRequest(http.server.BaseHTTPRequestHandler):
    arrived = None  # threading.Event of the current run

    def answer(self):
        if os.environ.get('STARTUP_SHOW_PATH'):
            print(self.command, self.path)
        FirstRequest.arrived.set()
        self.send_response(503)
        self.send_header('Content-Length', '0')
        self.end_headers()

    do_GET = do_POST = do_PUT = do_DELETE = answer

    def log_message(self, *args):
        pass


def one_run(player, port):
    FirstRequest.arrived = threading.Event()
    with tempfile.TemporaryDirectory() as config:
        settings = os.path.join(config, 'Zorvik')
        os.makedirs(settings)
        with open(os.path.join(settings, 'Vorn Player.conf'), 'w') as conf:
            conf.write(f'[General]\npreset=appletv\nserver=http://127.0.0.1:{port}\n')
        env = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM='offscreen')
        start = time.monotonic()
        process = subprocess.Popen([player], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not FirstRequest.arrived.wait(timeout=30):
                raise SystemExit('no request within 30 s')
            return (time.monotonic() - start) * 1000
        finally:
            process.terminate()
            process.wait()


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    player = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), FirstRequest)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    times = []
    for _ in range(runs):
        times.append(one_run(player, server.server_address[1]))
        print(f'{times[-1]:.0f} ms')
    print(f'median {statistics.median(times):.0f} ms, best {min(times):.0f} ms over {runs} runs')
    server.shutdown()


if __name__ == '__main__':
    main()
