# The pyftpdlib server behind pyftpd-peer.
# Usage: pyftpd_server.py ROOT PORT PASV_MIN PASV_MAX LOG [CERT [FAULT]]
# CERT.pem and CERT.key: TLS required. FAULT "unclean": no SIZE, and each data connection ends
# without TLS's closing alert; "cut": the same end after half of each file, and still 226.
import logging
import os
import warnings
import sys

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    print("pyftpdlib is not installed", file=sys.stderr)
    sys.exit(77)


class Peer:
    # Long enough to come out as a multi-line 220, which clients must read through.
    banner = ("Quorbel test peer (pyftpdlib).\r\n"
              "Users: anonymous or ftp with any password, qtest with qtest-pw.\r\n"
              "Both may write anywhere.")
    auth_failed_timeout = 1

    def ftp_USER(self, line):
        # "ftp" is the other usual anonymous name; pyftpdlib knows only "anonymous".
        super().ftp_USER("anonymous" if line.lower() == "ftp" else line)


class Handler(Peer, FTPHandler):
    pass


class HalfProducer:
    """The first `limit` bytes of what `producer` makes."""

    def __init__(self, producer, limit):
        self.producer = producer
        self.left = limit

    def more(self):
        data = self.producer.more()[:max(self.left, 0)]
        self.left -= len(data)
        return data


def tls_handler(cert, fault):
    try:
        from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
    except ImportError:
        print("pyftpdlib has no TLS here (python3-openssl)", file=sys.stderr)
        sys.exit(77)

    class UncleanDtp(TLS_DTPHandler):
        def close(self):
            # The TCP stream ends with no close_notify before it.
            self._ssl_established = False
            super().close()

    class TlsHandler(Peer, TLS_FTPHandler):
        certfile = cert + ".pem"
        keyfile = cert + ".key"
        tls_control_required = True
        tls_data_required = True
        if fault:
            dtp_handler = UncleanDtp

        def ftp_SIZE(self, path):
            if fault == "unclean":
                self.respond("502 SIZE not offered here.")
            else:
                super().ftp_SIZE(path)

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            if fault == "cut" and file is not None and isproducer:
                data = HalfProducer(data, os.fstat(file.fileno()).st_size // 2)
            super().push_dtp_data(data, isproducer, file, cmd)

    return TlsHandler


def main():
    root, port, pasv_min, pasv_max, log = sys.argv[1:6]
    fault = sys.argv[7] if len(sys.argv) > 7 else ""
    handler = tls_handler(sys.argv[6], fault) if len(sys.argv) > 6 else Handler
    logging.basicConfig(filename=log, level=logging.DEBUG,
                        format="%(asctime)s %(message)s")
    warnings.filterwarnings("ignore", "write permissions assigned to anonymous")
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(root, perm="elradfmwMT")
    authorizer.add_user("qtest", "qtest-pw", root, perm="elradfmwMT")
    handler.authorizer = authorizer
    handler.passive_ports = range(int(pasv_min), int(pasv_max) + 1)
    server = FTPServer(("127.0.0.1", int(port)), handler)
    # The same server on ::1 too, for the IPv6 tests; without IPv6 on loopback, 127.0.0.1 alone.
    try:
        FTPServer(("::1", int(port)), handler)
    except OSError:
        pass
    server.serve_forever()


main()
