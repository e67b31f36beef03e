"""HTTP/1.0 over TLS as Python's ssl module serves it: each answer ends with a plain close of the
socket, no close_notify. GET /NAME serves ROOT/NAME with its Content-Length; /no-length/NAME the
same without one; /half/NAME announces the whole length and sends half the bytes.
Usage: python_tls_server.py ROOT PORT CERT KEY LOG"""
import os
import socket
import ssl
import sys
import threading


def answer(root, target):
    mode, _, name = target.lstrip("/").partition("/")
    if mode not in ("no-length", "half"):
        mode, name = "whole", target.lstrip("/")
    path = os.path.join(root, name)
    if not name or "/" in name or not os.path.isfile(path):
        return b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"
    with open(path, "rb") as file:
        body = file.read()
    length = b"" if mode == "no-length" else b"Content-Length: %d\r\n" % len(body)
    if mode == "half":
        body = body[: len(body) // 2]
    return b"HTTP/1.0 200 OK\r\n" + length + b"\r\n" + body


def serve(connection, root, log):
    with connection:
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 65536:
            piece = connection.recv(65536)
            if not piece:
                return
            request += piece
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        with open(log, "a") as out:
            out.write(line + "\n")
        words = line.split()
        connection.sendall(answer(root, words[1] if len(words) == 3 else "/"))
        # The descriptor goes away without unwrap(): no close_notify.


def main():
    root, port, cert, key, log = sys.argv[1:6]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.create_server(("127.0.0.1", int(port)))
    while True:
        plain, _ = listener.accept()
        try:
            connection = context.wrap_socket(plain, server_side=True)
        except (ssl.SSLError, OSError):
            plain.close()
            continue
        threading.Thread(target=serve, args=(connection, root, log), daemon=True).start()


main()
