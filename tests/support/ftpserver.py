#!/usr/bin/python3
"""A throw-away FTP server for the tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens on a free port and serves until killed.
With --tls-dir it makes a self-signed certificate for 127.0.0.1 there
(cert.pem, key.pem) and demands TLS on both connections.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from testcert import make_certificate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls-dir")
    parser.add_argument("--no-mlsd", action="store_true", help="offer LIST only")
    parser.add_argument("--no-size", action="store_true", help="offer no SIZE")
    parser.add_argument("--late-data-handshake", type=float, default=0, metavar="SECONDS",
                        help="how long the client's last TLS handshake message on a data connection stays unread")
    parser.add_argument("--drop-last-byte", action="store_true", help="keep every upload one byte short")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.tls_dir:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        cert_path, key_path = make_certificate(args.tls_dir)

        class DataHandler(TLS_DTPHandler):
            _holding = None  # True while that message waits, False after

            # Clients that start the data connection's handshake before the
            # transfer command would otherwise see the connection dropped.
            def readable(self):
                if self._ssl_accepting:
                    return True
                return super().readable()

            # A server late to finish the handshake sends its session tickets
            # only after the client has sent the whole file.
            def handle_read_event(self):
                if args.late_data_handshake and self._ssl_accepting and self._ssl_want_read \
                        and self._holding is None:
                    self._holding = True
                    self.modify_ioloop_events(0)
                    self.call_later(args.late_data_handshake, self._release)
                    return
                super().handle_read_event()

            def modify_ioloop_events(self, events, logdebug=False):
                if self._holding:
                    events &= ~self.ioloop.READ
                super().modify_ioloop_events(events, logdebug)

            def _release(self):
                self._holding = False
                self.modify_ioloop_events(self.ioloop.READ)

        class Handler(TLS_FTPHandler):
            dtp_handler = DataHandler

        Handler.certfile = cert_path
        Handler.keyfile = key_path
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    else:
        class Handler(FTPHandler):
            pass

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0
    left_out = (("MLSD", "MLST") if args.no_mlsd else ()) + (("SIZE",) if args.no_size else ())
    Handler.proto_cmds = {k: v for k, v in Handler.proto_cmds.items() if k not in left_out}
    if args.drop_last_byte:
        def on_file_received(self, path):
            size = os.path.getsize(path)
            if size:
                os.truncate(path, size - 1)
        Handler.on_file_received = on_file_received

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
