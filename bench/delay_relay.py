#!/usr/bin/python3
"""A relay on 127.0.0.1 that holds every byte for a fixed time in each direction, so that a round
trip through it takes twice that, a new connection's handshake included: a distant server for the
benchmarks, on loopback.

Usage: delay_relay.py LISTEN_PORT TARGET_PORT DELAY_MS [--ftp] [--seconds N]

With --ftp it also relays the passive data connections: a 227 or 229 reply of the server names a
port of a relay of its own, opened for that one connection, in place of the server's port. It
serves 127.0.0.1 only and ends after --seconds (default 3600).
"""
import argparse
import asyncio
import re
import time

HOST = "127.0.0.1"
PASV = re.compile(rb"^227 [^(]*\((\d+),(\d+),(\d+),(\d+),(\d+),(\d+)\)", re.M)
EPSV = re.compile(rb"^229 [^(]*\(\|\|\|(\d+)\|\)", re.M)


async def pipe(reader, writer, delay, not_before, rewrite=None):
    """Copies reader to writer, each piece written `delay` seconds after it arrived, in order, and
    none before the clock reads `not_before`."""
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await queue.get()
            if data is None:
                break
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
        if writer.can_write_eof():
            writer.write_eof()

    delivery = asyncio.ensure_future(deliver())
    try:
        while True:
            data = await reader.read(256 * 1024)
            if not data:
                break
            if rewrite:
                data = await rewrite(data)
            queue.put_nowait((max(time.monotonic() + delay, not_before), data))
    except ConnectionError:
        pass
    queue.put_nowait((time.monotonic() + delay, None))
    try:
        await delivery
    except ConnectionError:
        pass


async def relay_connection(client_reader, client_writer, target_port, delay, ftp):
    try:
        server_reader, server_writer = await asyncio.open_connection(HOST, target_port)
    except OSError:
        client_writer.close()
        return
    rewrite = (lambda data: rewrite_passive(data, delay)) if ftp else None
    # The kernel has already answered the client's handshake, which on a real path takes a round
    # trip: the first bytes reach the server three one-way delays after the connect (SYN, SYN-ACK,
    # then the data) and the client no sooner than four.
    start = time.monotonic()
    await asyncio.gather(
        pipe(client_reader, server_writer, delay, start + 3 * delay),
        pipe(server_reader, client_writer, delay, start + 4 * delay, rewrite),
    )
    for writer in (client_writer, server_writer):
        writer.close()


async def one_connection_relay(target_port, delay):
    """A listener for one passive data connection, closed after it was taken or after 60 s."""
    taken = asyncio.Event()

    async def handle(reader, writer):
        server.close()
        taken.set()
        await relay_connection(reader, writer, target_port, delay, False)

    server = await asyncio.start_server(handle, HOST, 0)

    async def expire():
        try:
            await asyncio.wait_for(taken.wait(), 60)
        except asyncio.TimeoutError:
            server.close()

    asyncio.ensure_future(expire())
    return server.sockets[0].getsockname()[1]


async def rewrite_passive(data, delay):
    match = PASV.search(data)
    if match:
        port = int(match.group(5)) * 256 + int(match.group(6))
        ours = await one_connection_relay(port, delay)
        text = b"227 Entering Passive Mode (127,0,0,1,%d,%d)" % (ours // 256, ours % 256)
        return data[: match.start()] + text + data[match.end() :]
    match = EPSV.search(data)
    if match:
        ours = await one_connection_relay(int(match.group(1)), delay)
        text = b"229 Entering Extended Passive Mode (|||%d|)" % ours
        return data[: match.start()] + text + data[match.end() :]
    return data


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("listen_port", type=int)
    parser.add_argument("target_port", type=int)
    parser.add_argument("delay_ms", type=float)
    parser.add_argument("--ftp", action="store_true")
    parser.add_argument("--seconds", type=float, default=3600)
    args = parser.parse_args()
    delay = args.delay_ms / 1000

    async def handle(reader, writer):
        await relay_connection(reader, writer, args.target_port, delay, args.ftp)

    server = await asyncio.start_server(handle, HOST, args.listen_port, reuse_address=True)
    async with server:
        try:
            await asyncio.wait_for(server.serve_forever(), args.seconds)
        except asyncio.TimeoutError:
            pass


if __name__ == "__main__":
    asyncio.run(main())
