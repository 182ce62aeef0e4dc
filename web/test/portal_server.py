#!/usr/bin/env python3
"""A stand-in for the Jovarra portal's achievement endpoint, for the browser test.

    portal_server.py CERT_DIR [--seconds S] [--max-requests N]

Serves https on 127.0.0.1 (a self-signed certificate made in CERT_DIR) on a
free port, printed as "port N". Every achievement request is recorded and
answered as the current mode says; GET /mode?set=M switches the mode and GET
/requests lists what was recorded (as JSON). It stops by itself after S
seconds or N requests.
"""
import argparse
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import urllib.parse

# The reply per mode: (HTTP status, body).
REPLIES = {
    "success": (200, '{"status":{"success":true}}'),
    "refusal": (200, '{"status":{"success":false}}'),
    "failure": (500, "internal error"),
    "not-json": (200, "<html>busy</html>"),
    "empty-object": (200, "{}"),
    "no-status": (200, '{"result":{"success":true}}'),
    "status-empty": (200, '{"status":{}}'),
    "no-success": (200, '{"status":{"code":1}}'),
}
ENDPOINT = "/lechuck/server/stat/unlock_achievement_"


class Portal(http.server.ThreadingHTTPServer):
    mode = "success"
    requests = []
    limit = 500


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="application/json"):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        server = self.server
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/mode":
            mode = urllib.parse.parse_qs(url.query).get("set", [""])[0]
            if mode not in REPLIES:
                return self.reply(400, json.dumps({"modes": sorted(REPLIES)}))
            server.mode = mode
            return self.reply(200, json.dumps({"mode": mode}))
        if url.path == "/requests":
            return self.reply(200, json.dumps(server.requests))
        if url.path.startswith(ENDPOINT):
            server.requests.append({"path": url.path, "query": url.query, "mode": server.mode})
            status, body = REPLIES[server.mode]
            self.reply(status, body)
            if len(server.requests) >= server.limit:
                threading.Thread(target=server.shutdown).start()
            return
        self.reply(404, "{}")


def make_certificate(folder):
    cert, key = os.path.join(folder, "portal.crt"), os.path.join(folder, "portal.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert],
                   check=True, capture_output=True)
    return cert, key


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cert_dir")
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--max-requests", type=int, default=500)
    args = parser.parse_args()
    cert, key = make_certificate(args.cert_dir)
    server = Portal(("127.0.0.1", 0), Handler)
    server.limit = args.max_requests
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    timer = threading.Timer(args.seconds, server.shutdown)
    timer.daemon = True
    timer.start()
    print(f"port {server.server_address[1]}", flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
