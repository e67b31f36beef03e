"""Explicit FTP over TLS that insists, as vsftpd's require_ssl_reuse does, on data connections that
resume the control connection's TLS session, and refuses others with vsftpd's words. With REUSE
"possible" its data connections share the control connection's context, so a client that resumes
passes; with "impossible" each data connection has a context of its own that knows no session, as a
server whose session cache refuses would. Anonymous logins; RETR of files under ROOT, passive only.
Usage: reuse_ftps_server.py ROOT PORT CERT KEY LOG REUSE"""
import os
import socket
import ssl
import sys
import threading


def context(cert, key):
    made = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    made.load_cert_chain(cert, key)
    return made


class Session:
    def __init__(self, control, root, contexts, log):
        self.control, self.root, self.contexts, self.log = control, root, contexts, log
        self.reader = control.makefile("rb")
        self.passive = None

    def say(self, text):
        self.log.write("> %s\n" % text)
        self.log.flush()
        self.control.sendall(text.encode() + b"\r\n")

    def secure_control(self):
        self.say("234 AUTH TLS successful.")
        self.reader.close()
        self.control = self.contexts[0].wrap_socket(self.control, server_side=True)
        self.reader = self.control.makefile("rb")

    def open_passive(self):
        self.passive = socket.create_server(("127.0.0.1", 0))
        port = self.passive.getsockname()[1]
        self.say("227 Entering Passive Mode (127,0,0,1,%d,%d)." % (port // 256, port % 256))

    def retrieve(self, name):
        path = os.path.join(self.root, name.lstrip("/"))
        if self.passive is None or not os.path.isfile(path):
            self.say("550 Failed to open file.")
            return
        data, _ = self.passive.accept()
        self.passive.close()
        self.passive = None
        # As vsftpd: the mark first, then the handshake, whose session decides.
        self.say("150 Opening BINARY mode data connection.")
        data = self.contexts[1].wrap_socket(data, server_side=True)
        if not data.session_reused:
            self.log.write("data connection without the control connection's session\n")
            self.say("522 SSL connection failed: session reuse required")
            data.close()
            return
        with open(path, "rb") as file:
            data.sendall(file.read())
        data.unwrap().close()
        self.say("226 Transfer complete.")

    def run(self):
        self.say("220 reuse-checking peer")
        # The reader changes when TLS starts: a line at a time from whichever is current.
        while True:
            raw = self.reader.readline()
            if not raw:
                return
            line = raw.decode("latin-1").rstrip("\r\n")
            self.log.write("< %s\n" % ("PASS ****" if line.upper().startswith("PASS") else line))
            word, _, argument = line.partition(" ")
            word = word.upper()
            if word == "AUTH":
                self.secure_control()
            elif word == "USER":
                self.say("331 Please specify the password.")
            elif word == "PASS":
                self.say("230 Login successful.")
            elif word in ("PBSZ", "PROT", "TYPE"):
                self.say("200 %s okay." % word)
            elif word == "SIZE":
                path = os.path.join(self.root, argument.lstrip("/"))
                self.say("213 %d" % os.path.getsize(path) if os.path.isfile(path) else "550 No such file.")
            elif word == "PASV":
                self.open_passive()
            elif word == "RETR":
                self.retrieve(argument)
            elif word == "QUIT":
                self.say("221 Goodbye.")
                return
            else:
                self.say("502 Command not implemented.")


def serve(connection, root, contexts, log):
    try:
        Session(connection, root, contexts, log).run()
    except (OSError, ssl.SSLError) as error:
        log.write("session ended: %s\n" % error)
    finally:
        connection.close()


def main():
    root, port, cert, key, log_path, reuse = sys.argv[1:7]
    control = context(cert, key)
    contexts = (control, control if reuse == "possible" else context(cert, key))
    log = open(log_path, "a", buffering=1)
    listener = socket.create_server(("127.0.0.1", int(port)))
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, root, contexts, log), daemon=True).start()


main()
