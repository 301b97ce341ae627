#!/usr/bin/python3
"""A throw-away HTTP server for the tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens on a free port and serves until killed.
Files come from --root; every request line and its Range header go to --log.
With --tls-dir it makes a self-signed certificate for 127.0.0.1 there
(cert.pem, key.pem) and speaks HTTPS only.

Paths with a meaning of their own:
  /status/<code>        answers <code> with a short body
  /auth/<file>          needs the login tester / secret (basic), else 401
  /norange/<file>       ignores Range and answers 200 with the whole file
  /nolength/<file>      sends the file without Content-Length
  /slow/<file>          sends the file in 1 KB pieces, 50 ms apart
  /redirect/<target>    302 to /<target>
  /silent/<seconds>/... takes the request, sends nothing for that long, then closes
Any other path is a file of the root, with Range support (206).
"""
import argparse
import base64
import http.server
import os
import socketserver
import ssl
import sys
import time

from testcert import make_certificate


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_path = None

    def log_message(self, format, *args):
        pass

    def record(self):
        if self.log_path:
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write("%s %s Range=%s\n" % (self.command, self.path, self.headers.get("Range", "")))

    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_file(self, name):
        path = os.path.join(self.root, name.split("?")[0].lstrip("/"))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        self.record()
        path = self.path
        if path.startswith("/status/"):
            code = int(path[len("/status/"):].split("?")[0].split("/")[0])
            self.answer(code, b"status %d" % code)
            return
        if path.startswith("/silent/"):
            time.sleep(float(path[len("/silent/"):].split("/")[0]))
            self.close_connection = True
            return
        if path.startswith("/redirect/"):
            self.answer(302, b"", [("Location", "/" + path[len("/redirect/"):])])
            return
        if path.startswith("/auth/"):
            expected = "Basic " + base64.b64encode(b"tester:secret").decode()
            if self.headers.get("Authorization") != expected:
                self.answer(401, b"login needed", [("WWW-Authenticate", 'Basic realm="test"')])
                return
            path = path[len("/auth"):]
        mode = ""
        for prefix in ("/norange/", "/nolength/", "/slow/"):
            if path.startswith(prefix):
                mode = prefix.strip("/")
                path = path[len(prefix) - 1:]
        data = self.read_file(path)
        if data is None:
            self.answer(404, b"not found")
            return
        start = 0
        ranged = self.headers.get("Range", "")
        if ranged.startswith("bytes=") and mode != "norange":
            start = int(ranged[6:].split("-")[0])
        if mode == "nolength":
            self.protocol_version = "HTTP/1.0"
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.close_connection = True
            return
        body = data[start:]
        self.send_response(206 if start else 200)
        if start:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if mode == "slow":
            for i in range(0, len(body), 1024):
                try:
                    self.wfile.write(body[i:i + 1024])
                    self.wfile.flush()
                except (BrokenPipeError, ConnectionResetError):
                    return
                time.sleep(0.05)
        else:
            self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log")
    parser.add_argument("--tls-dir")
    args = parser.parse_args()

    Handler.root = args.root
    Handler.log_path = args.log
    server = Server(("127.0.0.1", 0), Handler)
    if args.tls_dir:
        cert_path, key_path = make_certificate(args.tls_dir)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert_path, key_path)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
