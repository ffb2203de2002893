#!/usr/bin/python3
"""Scripted FTP server for tests, on pyftpdlib.

Usage: scripted_ftp_server.py SCRIPT_FILE COMMAND_LOG

Serves a folder over FTP on 127.0.0.1, on a port chosen by the system, and prints "PORT <n>" on
stdout once it accepts connections. SCRIPT_FILE (JSON, read once at start; every text and byte
string written as hexadecimal) says what it serves and which faults it plays:

  {"folder": HEX,                           the folder served as "/"
   "accounts": [{"user": HEX, "password": HEX}, ...],
   "refuse_passive": BOOL,                  PASV and EPSV answered 502
   "refuse_active": BOOL,                   PORT and EPRT answered 502
   "refuse_mlsd": BOOL,                     MLSD answered 500, as by a server without it
   "echo_password": BOOL,                   a wrong password's 530 reply quotes the password
   "silence": "none" | "before_greeting" | "after_login",
                                            never greet / never answer once logged in
   "failures": [{"commands": ["MLSD", ...], "path": HEX, "code": N, "times": N or null}],
                                            the commands on path answered with code, the first
                                            times times (null: always), then served normally
   "listings": [{"path": HEX, "bytes": HEX}],   MLSD and LIST of path send exactly these bytes
   "endless": [{"path": HEX, "line": HEX}],     MLSD and LIST of path send the line forever
   "cuts": [{"path": HEX, "after": K}]}         RETR of path closes the data connection after
                                                K bytes and answers 426

Paths are the server's own, from its root: "/" or "/docs" for a directory, "/docs/a.html" for
a file. Listings of the folder name its entries in name order, the same on every file system
(the file system's own order is not). A wrong password gets 530 at once (no delay). Every command received is appended to
COMMAND_LOG as one line, before the server answers it, with the argument of PASS written as
"****". The server ends on SIGTERM or when its standard input reaches its end.
"""

import json
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

ENDLESS_CHUNK_LINES = 1024


def text(hex_text):
    return bytes.fromhex(hex_text).decode("utf-8")


class Script:
    def __init__(self, data):
        self.folder = text(data["folder"])
        self.accounts = [(text(a["user"]), text(a["password"])) for a in data.get("accounts", [])]
        self.refuse_passive = data.get("refuse_passive", False)
        self.refuse_active = data.get("refuse_active", False)
        self.refuse_mlsd = data.get("refuse_mlsd", False)
        self.echo_password = data.get("echo_password", False)
        self.silence = data.get("silence", "none")
        self.failures = [dict(f, path=text(f["path"])) for f in data.get("failures", [])]
        self.listings = {text(x["path"]): bytes.fromhex(x["bytes"]) for x in data.get("listings", [])}
        self.endless = {text(x["path"]): bytes.fromhex(x["line"]) for x in data.get("endless", [])}
        self.cuts = {text(x["path"]): x["after"] for x in data.get("cuts", [])}

    def failure_code(self, command, path):
        """The code to answer command on path with now, or None to serve it."""
        for failure in self.failures:
            if command in failure["commands"] and failure["path"] == path:
                times = failure.get("times")
                if times is None:
                    return failure["code"]
                if times > 0:
                    failure["times"] = times - 1
                    return failure["code"]
        return None


class CommandLog:
    def __init__(self, path):
        self.fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)

    def write(self, cmd, line):
        if cmd == "PASS":
            line = "PASS ****"
        os.write(self.fd, line.encode("utf-8", "replace") + b"\n")


class EndlessProducer:
    def __init__(self, line):
        self.chunk = line * ENDLESS_CHUNK_LINES

    def more(self):
        return self.chunk


class CuttingDTPHandler(DTPHandler):
    """Sends at most the bytes its command channel allows a transfer, then closes with 426."""

    cut_limit = None
    cut_scheduled = False

    def push_with_producer(self, producer):
        self.cut_limit = self.cmd_channel.take_cut()
        super().push_with_producer(producer)

    def use_sendfile(self):
        return self.cut_limit is None and super().use_sendfile()

    def send(self, data):
        if self.cut_limit is None:
            return super().send(data)
        left = self.cut_limit - self.tot_bytes_sent
        sent = super().send(data[:left]) if left > 0 else 0
        if self.tot_bytes_sent >= self.cut_limit and not self.cut_scheduled:
            self.cut_scheduled = True
            self.ioloop.call_later(0, self.cut)
        return sent

    def cut(self):
        if not self._closed:
            self._resp = ("426 Connection closed; transfer aborted.", logging.debug)
            self.close()


class SortedFS(AbstractedFS):
    """The served folder, its listings in name order."""

    def listdir(self, path):
        return sorted(super().listdir(path))

    def listdirinfo(self, path):
        return sorted(super().listdirinfo(path))


class ScriptedHandler(FTPHandler):
    script = None
    command_log = None
    abstracted_fs = SortedFS
    dtp_handler = CuttingDTPHandler
    auth_failed_timeout = 0
    cut_after = None  # the byte limit of the next RETR's data

    def take_cut(self):
        limit, self.cut_after = self.cut_after, None
        return limit

    def handle(self):
        if self.script.silence != "before_greeting":
            super().handle()

    def pre_process_command(self, line, cmd, arg):
        self.command_log.write(cmd, line)
        if self.script.silence == "before_greeting" or (
                self.script.silence == "after_login" and self.authenticated):
            return
        super().pre_process_command(line, cmd, arg)

    def handle_auth_failed(self, msg, password):
        self.username = ""
        if self.script.echo_password:
            self.respond("530 Login incorrect for password %s." % password)
        else:
            self.respond("530 Authentication failed.")

    def drop_data_connection(self):
        self._shutdown_connecting_dtp()
        if self.data_channel is not None:
            self.data_channel.close()
            self.data_channel = None

    def scripted_failure(self, command, path):
        code = self.script.failure_code(command, path)
        if code is None:
            return False
        self.drop_data_connection()
        self.respond("%d Scripted failure of %s." % (code, command))
        return True

    def scripted_listing(self, command, fs_path):
        path = self.fs.fs2ftp(fs_path)
        if self.scripted_failure(command, path):
            return True
        if path in self.script.listings:
            self.push_dtp_data(self.script.listings[path], isproducer=False, cmd=command)
            return True
        if path in self.script.endless:
            self.push_dtp_data(EndlessProducer(self.script.endless[path]), isproducer=True,
                               cmd=command)
            return True
        return False

    def ftp_PASV(self, line):
        if self.script.refuse_passive:
            self.respond("502 Passive mode is not allowed.")
        else:
            super().ftp_PASV(line)

    def ftp_EPSV(self, line):
        if self.script.refuse_passive:
            self.respond("502 Passive mode is not allowed.")
        else:
            super().ftp_EPSV(line)

    def ftp_PORT(self, line):
        if self.script.refuse_active:
            self.respond("502 Active mode is not allowed.")
        else:
            super().ftp_PORT(line)

    def ftp_EPRT(self, line):
        if self.script.refuse_active:
            self.respond("502 Active mode is not allowed.")
        else:
            super().ftp_EPRT(line)

    def ftp_MLSD(self, path):
        if self.script.refuse_mlsd:
            self.drop_data_connection()
            self.respond('500 Command "MLSD" not understood.')
        elif not self.scripted_listing("MLSD", path):
            super().ftp_MLSD(path)

    def ftp_LIST(self, path):
        if not self.scripted_listing("LIST", path):
            super().ftp_LIST(path)

    def ftp_RETR(self, file):
        path = self.fs.fs2ftp(file)
        if self.scripted_failure("RETR", path):
            return
        self.cut_after = self.script.cuts.get(path)
        super().ftp_RETR(file)


def exit_when_parent_goes():
    # The test that started us holds our standard input; its end means nobody needs us.
    while sys.stdin.buffer.read(65536):
        pass
    os._exit(0)


def main():
    script_file, log_file = sys.argv[1], sys.argv[2]
    with open(script_file, "rb") as source:
        script = Script(json.load(source))
    # Only errors on standard error: the test output stays readable.
    logging.basicConfig(level=logging.ERROR)
    threading.Thread(target=exit_when_parent_goes, daemon=True).start()

    authorizer = DummyAuthorizer()
    for user, password in script.accounts:
        authorizer.add_user(user, password, script.folder, perm="elr")
    ScriptedHandler.authorizer = authorizer
    ScriptedHandler.script = script
    ScriptedHandler.command_log = CommandLog(log_file)
    server = FTPServer(("127.0.0.1", 0), ScriptedHandler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
