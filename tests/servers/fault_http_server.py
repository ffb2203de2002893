#!/usr/bin/python3
"""Scripted HTTP fault server for tests.

Usage: fault_http_server.py SCRIPT_FILE RECORD_DIR

Listens on 127.0.0.1 on a port chosen by the system and prints "PORT <n>" on stdout once it
accepts connections. For every connection it reads the request up to the empty line, stores the
exact bytes as RECORD_DIR/request-<n>.bin (n counting from 1 in arrival order, written before any
reply byte is sent), then plays the steps that SCRIPT_FILE gives for the request path. The script
is read anew for every connection, so a test may change it while the server runs:

  {"routes": [{"path": HEX, "replies": [[STEP, ...], ...]}, ...]}

The k-th request for a path gets the k-th list of steps, and the last list once they run out;
a route whose replies change starts counting again.

with bytes written as hexadecimal and these steps:
  {"send": HEX}                               send the bytes
  {"drip": HEX, "every_ms": N, "size": K}     send K bytes at a time, pausing N ms after each
  {"repeat": HEX, "count": N}                 send the bytes N times
  {"pause_ms": N}                             send nothing for N ms
  {"hold": true}                              send nothing until the client closes
  {"reset": true}                             abort the connection with a TCP reset
After the last step the connection is closed in order (one request per connection). A path
without a route gets a 404 reply.
The server ends on SIGTERM or when its standard input reaches its end.
"""

import json
import os
import socket
import struct
import sys
import threading
import time

NOT_FOUND = (b"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
             b"not found")
MAX_REQUEST_BYTES = 1 << 20
CLIENT_TIMEOUT_S = 30


class Recorder:
    def __init__(self, directory):
        self.directory = directory
        self.lock = threading.Lock()
        self.count = 0

    def record(self, request):
        with self.lock:
            self.count += 1
            index = self.count
        final = os.path.join(self.directory, "request-%06d.bin" % index)
        with open(final + ".tmp", "wb") as out:
            out.write(request)
        os.replace(final + ".tmp", final)


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data and len(data) < MAX_REQUEST_BYTES:
        block = conn.recv(65536)
        if not block:
            break
        data += block
    return data


class ReplyCounter:
    """How often each route, as it is written now, has been asked for."""

    def __init__(self):
        self.lock = threading.Lock()
        self.counts = {}

    def next_index(self, route):
        key = json.dumps(route, sort_keys=True)
        with self.lock:
            index = self.counts.get(key, 0)
            self.counts[key] = index + 1
        return index


def load_steps(script_file, path, counter):
    with open(script_file, "rb") as source:
        script = json.load(source)
    for route in script.get("routes", []):
        if bytes.fromhex(route["path"]) == path:
            replies = route["replies"]
            return replies[min(counter.next_index(route), len(replies) - 1)]
    return [{"send": NOT_FOUND.hex()}]


def play(conn, steps):
    """Plays the steps; answers False when the connection was reset on purpose."""
    for step in steps:
        if "send" in step:
            conn.sendall(bytes.fromhex(step["send"]))
        elif "drip" in step:
            data = bytes.fromhex(step["drip"])
            size = max(1, step.get("size", 1))
            for start in range(0, len(data), size):
                conn.sendall(data[start:start + size])
                time.sleep(step["every_ms"] / 1000.0)
        elif "repeat" in step:
            unit = bytes.fromhex(step["repeat"])
            per_block = max(1, 65536 // max(1, len(unit)))
            left = step["count"]
            block = unit * per_block
            while left >= per_block:
                conn.sendall(block)
                left -= per_block
            conn.sendall(unit * left)
        elif "pause_ms" in step:
            time.sleep(step["pause_ms"] / 1000.0)
        elif "hold" in step:
            conn.settimeout(None)
            while conn.recv(65536):
                pass
        elif "reset" in step:
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return False
    return True


def close_in_order(conn):
    # Half-close, then wait for the client to close, so that no unread byte turns the close
    # into a reset that could destroy reply bytes still on their way.
    conn.shutdown(socket.SHUT_WR)
    conn.settimeout(5)
    while conn.recv(65536):
        pass


def serve(conn, script_file, recorder, counter):
    try:
        conn.settimeout(CLIENT_TIMEOUT_S)
        request = read_request(conn)
        recorder.record(request)
        request_line = request.split(b"\r\n", 1)[0].split(b" ")
        path = request_line[1] if len(request_line) > 1 else b""
        if play(conn, load_steps(script_file, path, counter)):
            close_in_order(conn)
    except OSError:
        pass
    finally:
        conn.close()


def exit_when_parent_goes():
    # The test that started us holds our standard input; its end means nobody needs us.
    while sys.stdin.buffer.read(65536):
        pass
    os._exit(0)


def main():
    script_file, record_dir = sys.argv[1], sys.argv[2]
    threading.Thread(target=exit_when_parent_goes, daemon=True).start()
    recorder = Recorder(record_dir)
    counter = ReplyCounter()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(128)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, script_file, recorder, counter),
                         daemon=True).start()


if __name__ == "__main__":
    main()
