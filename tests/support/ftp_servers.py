#!/usr/bin/env python3
"""FTP servers for the tests, on loopback, on a free port. The first line on stdout is "PORT <n>".

  real <root> <user> <password>            a full server (pyftpdlib) over the tree <root>, MLSD offered
  recorded <listing> <user> <password>     every LIST answers the bytes of the file <listing>; no FEAT
  drop <root> <user> <password> <bytes>    RETR sends <bytes> bytes, then drops both connections
  stall <root> <user> <password> <bytes>   RETR sends <bytes> bytes, then sends nothing more
  silent <root> <user> <password> <verb>   never answers the command <verb> (e.g. CWD)
  mute                                     accepts connections and never greets
  raw <root> <user> <password>             LIST in Unix rows with the names' bytes as the folder holds them
                                           (any code page); RETR takes the name's bytes as sent
  endless <root> <user> <password>         as raw, but RETR sends the file and then zeros without end
  echo <root> <user> <password>            refuses every login with a 530 text that repeats the password

Everything but "real" is a small server of its own, which speaks just what the client under test needs.
"""
import os
import socket
import sys
import threading
import time


def announce(port):
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()


def run_real(root, user, password):
    import logging
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "test server ready"
    server = FTPServer(("127.0.0.1", 0), handler)
    announce(server.socket.getsockname()[1])
    server.serve_forever()


class Session(threading.Thread):
    def __init__(self, conn, mode, args):
        super().__init__(daemon=True)
        self.conn, self.mode, self.args = conn, mode, args
        self.passive = None
        self.cwd = "/"
        self.reader = conn.makefile("rb")

    def reply(self, text):
        self.conn.sendall((text + "\r\n").encode("utf-8"))

    def data(self):
        conn, _ = self.passive.accept()
        self.passive.close()
        self.passive = None
        return conn

    def path(self, name):
        # Names travel as latin-1 text here, so that every byte the client sent comes back as it was.
        full = name if name.startswith("/") else self.cwd.rstrip("/") + "/" + name
        return os.path.join(self.args[0].encode(), full.lstrip("/").encode("latin-1"))

    def unix_listing(self):
        folder = self.path("")
        rows = []
        for name in sorted(os.listdir(folder)):
            st = os.stat(os.path.join(folder, name))
            kind = b"drwxr-xr-x" if os.path.isdir(os.path.join(folder, name)) else b"-rw-r--r--"
            rows.append(b"%s 1 owner group %d Jan 01 2024 %s\r\n" % (kind, st.st_size, name))
        return b"".join(rows)

    def retr(self, name):
        path = self.path(name)
        if not os.path.isfile(path):
            self.reply("550 No such file.")
            return True
        with open(path, "rb") as f:
            body = f.read()
        if self.mode == "endless":
            self.reply("150 Opening data connection.")  # no size: nothing tells the client where it ends
        else:
            self.reply("150 Opening data connection (%d bytes)." % len(body))
        data = self.data()
        if self.mode == "drop":
            data.sendall(body[: int(self.args[3])])
            data.close()
            self.conn.close()
            return False
        if self.mode == "stall":
            data.sendall(body[: int(self.args[3])])
            time.sleep(3600)
        if self.mode == "endless":
            data.sendall(body)
            zeros = bytes(65536)
            try:
                while True:
                    data.sendall(zeros)
            except OSError:
                data.close()
                return True
        data.sendall(body)
        data.close()
        self.reply("226 Transfer complete.")
        return True

    def handle(self, verb, arg):
        if self.mode == "silent" and verb == self.args[3].upper():
            time.sleep(3600)
        if verb == "USER":
            self.reply("331 Password please.")
        elif verb == "PASS":
            user, password = self.args[1], self.args[2]
            if self.mode == "echo":
                self.reply("530 Login incorrect for password %s, try again." % arg)
            else:
                self.reply("230 Logged in." if arg == password else "530 Login incorrect.")
        elif verb == "PWD":
            self.reply('257 "/" is the current directory.')
        elif verb == "CWD":
            ok = self.mode == "recorded" or os.path.isdir(self.path(arg))
            if ok:
                self.cwd = arg if arg.startswith("/") else self.cwd.rstrip("/") + "/" + arg
            self.reply("250 Okay." if ok else "550 No such folder.")
        elif verb == "TYPE":
            self.reply("200 Type set.")
        elif verb == "PASV":
            self.passive = socket.socket()
            self.passive.bind(("127.0.0.1", 0))
            self.passive.listen(1)
            port = self.passive.getsockname()[1]
            self.reply("227 Entering passive mode (127,0,0,1,%d,%d)." % (port // 256, port % 256))
        elif verb == "SIZE":
            path = self.path(arg)
            if self.mode == "endless":
                self.reply("502 Not offered.")
            elif os.path.isfile(path):
                self.reply("213 %d" % os.path.getsize(path))
            else:
                self.reply("550 No such file.")
        elif verb == "RETR":
            return self.retr(arg)
        elif verb == "LIST":
            if self.mode in ("raw", "endless"):
                body = self.unix_listing()
            else:
                with open(self.args[0], "rb") as f:
                    body = f.read()
            self.reply("150 Here comes the listing.")
            data = self.data()
            data.sendall(body)
            data.close()
            self.reply("226 Listing sent.")
        elif verb == "QUIT":
            self.reply("221 Bye.")
            return False
        else:
            self.reply("502 Not offered.")
        return True

    def run(self):
        try:
            self.reply("220 scripted server ready")
            for line in self.reader:
                text = line.decode("latin-1").rstrip("\r\n")
                verb, _, arg = text.partition(" ")
                if not self.handle(verb.upper(), arg):
                    break
        except OSError:
            pass
        finally:
            try:
                self.conn.close()
            except OSError:
                pass


def run_own(mode, args):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    announce(listener.getsockname()[1])
    held = []
    while True:
        conn, _ = listener.accept()
        if mode == "mute":
            held.append(conn)
            continue
        Session(conn, mode, args).start()


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "real":
        run_real(*args)
    else:
        run_own(mode, args)


if __name__ == "__main__":
    main()
