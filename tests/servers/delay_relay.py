#!/usr/bin/python3
"""A relay that puts a network's delay between its clients and a server on loopback.

Usage: delay_relay.py TARGET_PORT DELAY_MS

Listens on 127.0.0.1 on a port chosen by the system and prints "PORT <n>" on stdout once it
accepts connections. Every connection is relayed to 127.0.0.1:TARGET_PORT, each byte
arriving DELAY_MS after it was sent, in either direction, in order. A new connection also
costs the round trip of its handshake: nothing the client sends reaches the server before
two DELAY_MS have passed since it connected, as over a real network, where the client's
first byte leaves once the server's answer to its connection has come back. An end of data
is passed on with the same delay. The relay ends on SIGTERM or when its standard input
reaches its end.
"""

import asyncio
import os
import sys
import threading

BLOCK_BYTES = 65536


async def carry(reader, writer, delay, not_before):
    """Copies reader to writer, each block DELAY later than it came (and not before
    not_before on the loop's clock), then passes the end on."""
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, block = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if block is None:
                if writer.can_write_eof():
                    writer.write_eof()
                return
            writer.write(block)
            await writer.drain()

    delivering = asyncio.ensure_future(deliver())
    try:
        while True:
            block = await reader.read(BLOCK_BYTES)
            due = max(loop.time(), not_before) + delay
            await queue.put((due, block if block else None))
            if not block:
                break
        await delivering
    except (ConnectionError, OSError):
        delivering.cancel()


async def relay(client_reader, client_writer, target_port, delay):
    loop = asyncio.get_running_loop()
    handshake_done = loop.time() + 2 * delay
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    except OSError:
        client_writer.close()
        return
    await asyncio.gather(
        carry(client_reader, server_writer, delay, handshake_done),
        carry(server_reader, client_writer, delay, 0.0),
        return_exceptions=True)
    for writer in (client_writer, server_writer):
        writer.close()


def exit_when_parent_goes():
    # The process that started us holds our standard input; its end means nobody needs us.
    while sys.stdin.buffer.read(65536):
        pass
    os._exit(0)


async def main():
    target_port = int(sys.argv[1])
    delay = int(sys.argv[2]) / 1000.0
    threading.Thread(target=exit_when_parent_goes, daemon=True).start()
    server = await asyncio.start_server(
        lambda r, w: relay(r, w, target_port, delay), "127.0.0.1", 0, backlog=256)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
