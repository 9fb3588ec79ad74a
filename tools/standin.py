#!/usr/bin/env python3
"""Stand-in for the translation service, for tests on this machine.

Serves GET /api/trans/vip/translate as the real service does: it checks the
account (appid, then sign = MD5 of appid + q + salt + key over UTF-8) and
answers in JSON, non-ASCII written as \\uXXXX and "/" as "\\/", one
trans_result entry per non-blank line of q (a line ends at LF; one of only
spaces and tabs is blank and gets no entry), from a small dictionary (unknown
words come back as they are). With --blank-lines every line of q gets an
entry, blank ones an empty dst. With --demo (tools/demo) every line comes back
visibly translated: a whole phrase it knows, every word of it known, or else
the line marked 【译】 (【译·jp】 and so on for targets other than zh and en). Errors come back with status 200, as the
service sends them:
    {"error_code":"54000","error_msg":"PARAM_FROM_TO_OR_Q_EMPTY"}  empty q
    {"error_code":"52003","error_msg":"UNAUTHORIZED USER"}         unknown appid
    {"error_code":"54001","error_msg":"Invalid Sign"}              bad sign
    {"error_code":"58001","error_msg":"INVALID_TO_PARAM"}          to=auto
    {"error_code":"54000","error_msg":"PARAM_Q_TOO_LONG"}          q over 6000 bytes
The service takes at most 6000 bytes of UTF-8 in q; what it answers past that
is not documented, so the stand-in refuses with its parameter error 54000.
With --rate it takes one request a second: a request that comes within 1 s of
the previous one is answered
    {"error_code":"54003","error_msg":"Invalid Access Limit"}
With --tier standard it is an account of the free tier: q takes at most 1000
characters (54000 past that), one request a second (54003), and a q over 1000
bytes of UTF-8 within 3 s of the previous such q is answered
    {"error_code":"54005","error_msg":"Long query request frequently"}
With --tier advanced or premium, q takes at most 6000 characters, ten or a
hundred requests a second. A POST with the parameters as a form in its body
(application/x-www-form-urlencoded) is read as a GET with them in its query.
A request with a parameter clock=MS is taken to arrive at MS milliseconds on
a clock of the client's own, not at the time it comes: a test that only counts
its waits keeps the limits without waiting them out.
In every mode a request line or header line over 8 KB is answered 414, as
common web servers do, and logged as "refused: 414".

Usage:
    standin.py [--host 127.0.0.1] [--port 0] [--appid ID] [--key KEY] [--account ID:KEY]...
               [--log FILE] [--fault MODES] [--rate | --tier standard|advanced|premium] [--blank-lines] [--demo]
               [--port-file FILE [--detach]]
    standin.py --stop FILE

--account adds another account that the stand-in accepts beside --appid/--key.

Once listening it prints one line, "PORT REFUSED_PORT PID TLS_PORT
UNTRUSTED_PORT PROXY_PORT" (0 for what is not served), to stdout (and,
with --port-file, writes the same line to that file). REFUSED_PORT is a port
on the same host that the stand-in holds bound but never listens on, so a
connection to it is refused. --detach runs the server in the background and
returns once the port file is written; --stop FILE ends the server named in
a port file and removes the file.

TLS. --tls-port N serves the same over TLS with a server certificate for
api.fanyi.baidu.com, fanyi-api.baidu.com, localhost and 127.0.0.1 signed by a
test CA; --untrusted-port N serves it with a self-signed certificate for the
same names that the CA did not sign. Both are made with the openssl CLI into
--certs DIR when missing (DIR/ca.pem is the CA to trust; never shipped).
--proxy-port N is an HTTP proxy that answers CONNECT by tunnelling to
--proxy-to HOST:PORT (default: the TLS port), whatever the client asked for,
so a test can make the proxy the only road to the service; any other request
to it is refused with 407 (credentials wanted).

Every request is logged, to --log or else to stdout: a line with the time
and the peer (followed by " tls" on a TLS connection), the request line and the header lines exactly as received,
"query: " and the raw query string, "refused: CODE" when the request was
refused for its length or its rate, then a blank line. A TLS handshake that
fails is logged as "--- TIME PEER tls" and "handshake failed: REASON"; a
proxy tunnel as "--- TIME PEER proxy" and the CONNECT line.

Fault modes. A request whose q (after percent-decoding) is "fault:MODES" or
"fault:MODES TEXT", or every request when --fault MODES is given, skips the
account checks and is answered by MODES: separated by commas, each NAME or
NAME=N. The success reply then translates TEXT (the whole q when there is no
TEXT), so "fault:slow=2000 hello" is a slow reply with dst "\u4f60\u597d".
    echo        the body is the request line and header lines as received
    big=N       a success reply of exactly N bytes (default 2097152)
    404, 500    that status, with a short HTML body
    empty       status 200 with an empty body
    zero=N      a zero byte inserted at body offset N (default 4)
    chunked=N   Transfer-Encoding: chunked, N-byte chunks (default 64)
    slow=MS     wait MS ms (default 2000) before sending anything
    drip=MS     send the body one byte at a time, MS ms apart (default 20)
    drop=K      send K body bytes, pause 300 ms, then reset the connection
    cut=K       send K body bytes, then close the connection in good order
    stall=K     send K body bytes, go silent for --stall-seconds (default
                30), then send the rest: only a client that gives up on a
                silent connection sees the reply cut short
Hostile modes, as anyone on the path could answer:
    endless     status 200 and a body that never ends (no length; with
                chunked, chunks that never end); "never" is --endless-seconds
                (default 120), so that no flood outlives a test run for long
    headerflood header lines that never end (as endless)
    authenticate  401 asking for Negotiate, NTLM or Basic logon
    trickle=MS  the whole reply, status line and headers included, one byte
                every MS ms (default 1000)
    redirect    302 to the same request on another host name (localhost)
    loop        302 back to the very same URL, for ever
    short=K     Content-Length K, then the whole body, which is longer
Shape of the reply:
    blanklines  an entry for every line of q, as --blank-lines
    quota=N     N characters of the month's free amount left after this request: a later
                request that passes them is answered 54004 (Insufficient balance), once
Service errors:
    error=CODE  the service's error reply with that code (default 54003, a
                rate limit that never ends)
Body offsets in drop, cut and stall count the bytes on the wire, chunk framing
included. Without big, echo, 404, 500 or empty the body is the normal
success reply for q. An unknown mode gives status 400.
Examples: q=fault:slow=2000   q=fault:big=1500,chunked   q=fault:big=1500,drop=700
"""
import argparse
import datetime
import hashlib
import itertools
import json
import os
import re
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

API_PATH = "/api/trans/vip/translate"

DICTIONARY = {
    "hello": "你好",
    "world": "世界",
    "hello world": "你好，世界",
    "good morning": "早上好",
    "thank you": "谢谢",
    "apple": "苹果",
    "translate": "翻译",
    "and/or": "和/或",
    "你好": "Hello",
    "世界": "World",
    "你好世界": "Hello World",
    "谢谢": "Thank you",
    "翻译": "Translate",
    "苹果": "Apple",
}

# Only with --demo: the tests expect unknown text back unchanged, a newcomer would take that for a fault.
DEMO_PHRASES = {
    "hello, world": "你好，世界",
    "good morning, friends": "早上好，朋友们",
    "good morning, everyone": "大家早上好",
    "how are you": "你好吗",
    "thank you very much": "非常感谢",
    "nice to meet you": "很高兴认识你",
    "friends": "朋友们",
    "good night": "晚安",
    "你好，世界": "Hello, world",
    "早上好": "Good morning",
    "你好吗": "How are you",
    "朋友们": "Friends",
    "很高兴认识你": "Nice to meet you",
    "晚安": "Good night",
}
# A sentence's last mark, in the target's own form.
DEMO_MARKS = {"zh": {".": "。", "!": "！", "?": "？"}, "en": {"。": ".", "！": "!", "？": "?"}}

STATUS_TEXT = {200: "OK", 400: "Bad Request", 404: "Not Found", 405: "Method Not Allowed",
               414: "URI Too Long", 500: "Internal Server Error"}

FAULT_DEFAULTS = {"echo": None, "404": None, "500": None, "empty": None, "big": 2097152,
                  "zero": 4, "chunked": 64, "slow": 2000, "drip": 20, "drop": 0, "cut": 0, "stall": 0,
                  "endless": None, "headerflood": None, "authenticate": None, "trickle": 1000, "redirect": None,
                  "loop": None,
                  "short": 0, "error": 54003, "blanklines": None, "quota": 0}

Q_LIMIT = 6000
# Each tier's characters a request and requests a second.
TIERS = {"standard": (1000, 1), "advanced": (6000, 10), "premium": (6000, 100)}
LONG_Q_BYTES = 1000
LONG_Q_SECONDS = 3.0
LINE_LIMIT = 8192
ERROR_MESSAGES = {52001: "TIMEOUT", 52002: "SYSTEM ERROR", 54003: "Invalid Access Limit",
                  54005: "Long query request frequently"}


def service_json(obj):
    # The service escapes every non-ASCII character and every slash.
    return json.dumps(obj, ensure_ascii=True, separators=(",", ":")).replace("/", "\\/").encode("ascii")


def is_chinese(text):
    return any("\u4e00" <= c <= "\u9fff" for c in text)


def translate_line(line, target):
    key = line.strip().lower()
    if key in DICTIONARY:
        return DICTIONARY[key]
    if not any(w.lower() in DICTIONARY for w in line.split()):
        return line  # nothing it knows: back as it is
    words = [DICTIONARY.get(w.lower(), w) for w in line.split()]
    return ("" if target == "zh" else " ").join(words)


def known(phrase):
    key = phrase.strip().lower()
    return DEMO_PHRASES.get(key, DICTIONARY.get(key))


def demo_line(line, target):
    """Never the line as it came: a known phrase or known words, else the line marked."""
    if not line.strip(" \t\r"):
        return ""
    if target not in DEMO_MARKS:
        return "【译·%s】%s" % (target, line.strip())
    text = line.strip()
    body = text.rstrip(".!?。！？")
    mark = "".join(DEMO_MARKS[target].get(c, c) for c in text[len(body):])
    phrase = known(body)
    if phrase is None:
        words = re.findall(r"[\w'/]+", body)
        found = [known(w) for w in words]
        if words and all(found) and re.fullmatch(r"[\w'/\s,，]+", body):
            phrase = ("" if target == "zh" else " ").join(found)
    return phrase + mark if phrase is not None else "【译】" + text


def success_reply(q, source, target, blank_lines=False, demo=False):
    lines = [line for line in re.split(r"\r?\n", q) if blank_lines or line.strip(" \t\r")]
    if source == "auto":
        source = "zh" if is_chinese(q) else "en"
    if target == "auto":
        target = "en" if source == "zh" else "zh"
    render = demo_line if demo else translate_line
    results = [{"src": line, "dst": render(line, target)} for line in lines]
    return service_json({"from": source, "to": target, "trans_result": results})


def error_reply(code, message):
    return service_json({"error_code": code, "error_msg": message})


def big_reply(size):
    head = b'{"from":"en","to":"zh","trans_result":[{"src":"big","dst":"'
    tail = b'"}]}'
    fill = max(0, size - len(head) - len(tail))
    return (head + (b"0123456789" * (fill // 10 + 1))[:fill] + tail)[:size]


def parse_fault(modes_text):
    """'a,b=3' -> {'a': default, 'b': 3}; raises ValueError on an unknown mode."""
    modes = {}
    for item in filter(None, modes_text.split(",")):
        name, _, value = item.partition("=")
        if name not in FAULT_DEFAULTS:
            raise ValueError("unknown fault mode " + name)
        modes[name] = int(value) if value else FAULT_DEFAULTS[name]
    return modes


def parse_query(query):
    """Raw query -> {key: bytes}, first occurrence wins; '+' is a space, as the service reads it."""
    values = {}
    for pair in filter(None, query.split("&")):
        key, _, value = pair.partition("=")
        key = urllib.parse.unquote(key)
        if key not in values:
            values[key] = urllib.parse.unquote_to_bytes(value.replace("+", " "))
    return values


class Handler(socketserver.StreamRequestHandler):
    def setup(self):
        # The handshake runs here, on the connection's own thread, never in the accept loop.
        self.tls_failed = None
        if isinstance(self.request, ssl.SSLSocket):
            try:
                self.request.do_handshake()
            except (ssl.SSLError, OSError) as error:
                self.tls_failed = str(error)
        super().setup()

    def handle(self):
        if self.tls_failed is not None:
            return self.server.log(self.client_address, [], "", note="handshake failed: " + self.tls_failed)
        try:
            self.answer()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client went away first: a test that gave up on a slow reply

    def answer(self):
        head = self.read_head()
        if not head:
            return
        if any(len(line.rstrip(b"\r\n")) > LINE_LIMIT for line in head):
            self.server.log(self.client_address, head, "", "414")
            return self.send(414, b"<html><body>414 URI Too Long</body></html>", "text/html")
        request_line = head[0].decode("latin-1").rstrip("\r\n")
        parts = request_line.split(" ")
        target = parts[1] if len(parts) == 3 else ""
        path, _, query = target.partition("?")
        if parts[0] == "POST":  # the same parameters as a form in the body
            query = self.read_body(head).decode("latin-1")
        params = parse_query(query)
        refusal = self.server.refusal(params) if path == API_PATH else None
        self.server.log(self.client_address, head, query, refusal and refusal[0])
        if parts[0] not in ("GET", "POST") or len(parts) != 3:
            return self.send(405, b"<html><body>405 Method Not Allowed</body></html>", "text/html")
        if path != API_PATH:
            return self.send(404, b"<html><body>404 Not Found</body></html>", "text/html")
        if refusal:
            return self.send(200, error_reply(*refusal))
        q = params.get("q", b"").decode("utf-8", "replace")
        fault = self.server.fault
        asked = re.match(r"fault:(\S*)\s*(.*)", q, re.S)
        if asked:
            fault = fault + "," + asked.group(1)
            q = asked.group(2) or q
        try:
            modes = parse_fault(fault)
        except ValueError as error:
            return self.send(400, str(error).encode(), "text/plain")
        if "quota" in modes:  # the characters left this month, after this request
            self.server.quota = modes.pop("quota")
        if not modes:
            return self.send(200, self.account_reply(params, q))
        self.send_fault(modes, head, params, q)

    def read_body(self, head):
        """The body its Content-Length announces, at most 1 MiB."""
        for line in head[1:]:
            name, _, value = line.decode("latin-1").partition(":")
            if name.strip().lower() == "content-length" and value.strip().isdigit():
                return self.rfile.read(min(int(value), 1 << 20))
        return b""

    def read_head(self):
        head = []
        while len(head) < 200:
            line = self.rfile.readline(65537)
            if not line:
                return head if head else None
            head.append(line)
            if line in (b"\r\n", b"\n"):
                break
        return head

    def account_reply(self, params, q):
        source = params.get("from", b"").decode("ascii", "replace")
        target = params.get("to", b"").decode("ascii", "replace")
        if not q or not source or not target:
            return error_reply("54000", "PARAM_FROM_TO_OR_Q_EMPTY")
        if target == "auto":  # the source may be auto, the target never
            return error_reply("58001", "INVALID_TO_PARAM")
        appid = params.get("appid", b"")
        key = self.server.accounts.get(appid.decode("latin-1"))
        if key is None:
            return error_reply("52003", "UNAUTHORIZED USER")
        digest = hashlib.md5(appid + params["q"] + params.get("salt", b"") + key.encode())
        if params.get("sign", b"").decode("ascii", "replace") != digest.hexdigest():
            return error_reply("54001", "Invalid Sign")
        return success_reply(q, source, target, self.server.blank_lines, self.server.demo)

    def send_fault(self, modes, head, params, q):
        if self.send_hostile(modes, head):
            return
        status, content_type = 200, "application/json"
        if "echo" in modes:
            body, content_type = b"".join(head), "text/plain"
        elif "error" in modes:
            code = modes["error"]
            body = error_reply(str(code), ERROR_MESSAGES.get(code, "ERROR"))
        elif "404" in modes or "500" in modes:
            status = 404 if "404" in modes else 500
            body = ("<html><body>%d %s</body></html>" % (status, STATUS_TEXT[status])).encode()
            content_type = "text/html"
        elif "empty" in modes:
            body = b""
        elif "big" in modes:
            body = big_reply(modes["big"])
        else:
            body = success_reply(q, params.get("from", b"auto").decode("ascii", "replace") or "auto",
                                 params.get("to", b"auto").decode("ascii", "replace") or "auto",
                                 self.server.blank_lines or "blanklines" in modes, self.server.demo)
        if "zero" in modes:
            body = body[:modes["zero"]] + b"\0" + body[modes["zero"]:]
        if "slow" in modes:
            time.sleep(modes["slow"] / 1000)
        chunk = modes.get("chunked")
        if chunk:
            wire = b"".join(b"%x\r\n%s\r\n" % (len(body[i:i + chunk]), body[i:i + chunk])
                            for i in range(0, len(body), chunk)) + b"0\r\n\r\n"
            length_header = "Transfer-Encoding: chunked"
        else:
            wire = body
            length_header = "Content-Length: %d" % len(body)
        for ending in ("drop", "cut", "stall"):
            if ending in modes:
                self.wfile.write(self.status_head(status, content_type, length_header) + wire[:modes[ending]])
                self.wfile.flush()
                if ending == "drop":
                    time.sleep(0.3)
                    self.reset_connection()
                elif ending == "stall":
                    time.sleep(self.server.stall_seconds)
                    self.wfile.write(wire[modes[ending]:])
                return
        if "short" in modes:
            length_header = "Content-Length: %d" % modes["short"]
        if "trickle" in modes:
            for byte in self.status_head(status, content_type, length_header) + wire:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(modes["trickle"] / 1000)
            return
        self.wfile.write(self.status_head(status, content_type, length_header))
        if "drip" in modes:
            for i in range(len(wire)):
                self.wfile.write(wire[i:i + 1])
                self.wfile.flush()
                time.sleep(modes["drip"] / 1000)
            return
        self.wfile.write(wire)

    def send_hostile(self, modes, head):
        """The modes that never make a reply: True when one of them answered."""
        target = head[0].decode("latin-1").split(" ")[1]
        if "redirect" in modes or "loop" in modes:
            host = "localhost:%d" % self.server.server_address[1] if "redirect" in modes else None
            location = "http://%s%s" % (host, target) if host else target
            body = success_reply("redirected", "en", "zh")
            self.wfile.write(("HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Type: application/json\r\n"
                              "Content-Length: %d\r\nConnection: close\r\n\r\n" % (location, len(body))).encode()
                             + body)
            return True
        if "authenticate" in modes:
            body = b"<html><body>401 Unauthorized</body></html>"
            self.wfile.write(b"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Negotiate\r\nWWW-Authenticate: NTLM\r\n"
                             b"WWW-Authenticate: Basic realm=\"q\"\r\nContent-Type: text/html\r\n"
                             b"Content-Length: %d\r\n\r\n" % len(body) + body)
            return True
        if "headerflood" in modes:
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            for n in self.until_endless_ends():
                self.wfile.write(b"X-Flood-%d: %s\r\n" % (n, b"x" * 1000))
            return True
        if "endless" in modes:
            chunked = "chunked" in modes
            self.wfile.write(self.status_head(200, "application/json",
                                              "Transfer-Encoding: chunked" if chunked else "X-Length: none"))
            block = b"0123456789" * 6553
            for data in itertools.chain([b'{"from":"en","to":"zh","trans_result":[{"src":"x","dst":"'],
                                        (block for _ in self.until_endless_ends())):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data) if chunked else data)
            return True
        return False

    def until_endless_ends(self):
        end = time.monotonic() + self.server.endless_seconds
        for n in itertools.count():
            if time.monotonic() > end:
                return
            yield n

    def reset_connection(self):
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
        if isinstance(self.connection, ssl.SSLSocket):
            socket.socket(fileno=self.connection.detach()).close()  # no close_notify: a reset
        else:
            self.connection.close()

    @staticmethod
    def status_head(status, content_type, length_header):
        # A lasting cookie, as the service sets one: a client must neither keep nor send it.
        return ("HTTP/1.1 %d %s\r\nContent-Type: %s;charset=utf-8\r\n%s\r\n"
                "Set-Cookie: BAIDUID=standin; expires=Fri, 01-Jan-2038 00:00:00 GMT; path=/; domain=.baidu.com\r\n"
                "Connection: close\r\n\r\n"
                % (status, STATUS_TEXT[status], content_type, length_header)).encode("ascii")

    def send(self, status, body, content_type="application/json"):
        self.wfile.write(self.status_head(status, content_type, "Content-Length: %d" % len(body)) + body)


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True

    def __init__(self, options, log_file, port=None, tls=None, handler=Handler):
        super().__init__((options.host, options.port if port is None else port), handler)
        self.tls = tls  # an ssl.SSLContext for a TLS port
        self.accounts = dict([(options.appid, options.key)] + [a.split(":", 1) for a in options.account])
        self.fault = options.fault
        self.quota = None
        characters, per_second = TIERS.get(options.tier, (None, 1 if options.rate else None))
        self.q_characters = characters
        self.rate_seconds = 1 / per_second if per_second else None
        self.standard = options.tier == "standard"
        self.blank_lines = options.blank_lines
        self.demo = options.demo
        self.last_request = None
        self.last_long = None
        self.rate_lock = threading.Lock()
        self.stall_seconds = options.stall_seconds
        self.endless_seconds = options.endless_seconds
        self.log_file = log_file
        self.log_lock = threading.Lock()

    def get_request(self):
        connection, peer = super().get_request()
        if self.tls:
            connection = self.tls.wrap_socket(connection, server_side=True, do_handshake_on_connect=False)
        return connection, peer

    def refusal(self, params):
        """(code, message) when the service would refuse the request for its length or its rate."""
        refused = None
        q = params.get("q", b"")
        if len(q) > Q_LIMIT or (self.q_characters and len(q.decode("utf-8", "replace")) > self.q_characters):
            refused = ("54000", "PARAM_Q_TOO_LONG")
        with self.rate_lock:
            # The month's free characters (fault mode quota=N): once they run out, 54004; then as if
            # topped up.
            if self.quota is not None:
                characters = len(q.decode("utf-8", "replace"))
                if characters > self.quota:
                    self.quota = None
                    return ("54004", "Insufficient balance")
                self.quota -= characters
            clock = params.get("clock")
            now = int(clock) / 1000 if clock and clock.isdigit() else time.monotonic()
            if self.rate_seconds:
                # A microsecond's grace: a gap of exactly the interval, on the client's clock, is in time.
                if not refused and self.last_request is not None and now - self.last_request < self.rate_seconds - 1e-6:
                    refused = ("54003", "Invalid Access Limit")
                self.last_request = now
            if self.standard and len(q) > LONG_Q_BYTES:
                if not refused and self.last_long is not None and now - self.last_long < LONG_Q_SECONDS:
                    refused = ("54005", "Long query request frequently")
                self.last_long = now
        return refused

    def log(self, peer, head, query, refused=None, note=None):
        stamp = datetime.datetime.now().isoformat(timespec="milliseconds")
        kind = " proxy" if self.tls is None and note else " tls" if self.tls else ""
        if note:
            text = "--- %s %s:%d%s\n%s\n\n" % (stamp, peer[0], peer[1], kind, note)
        else:
            text = "--- %s %s:%d%s\n%squery: %s\n%s\n" % (
                stamp, peer[0], peer[1], kind, b"".join(head).decode("latin-1").replace("\r\n", "\n"), query,
                "refused: %s\n" % refused if refused else "")
        with self.log_lock:
            self.log_file.write(text)
            self.log_file.flush()


class ProxyHandler(socketserver.StreamRequestHandler):
    """CONNECT, tunnelled to the one place the proxy knows, whatever host the client named."""

    def handle(self):
        line = self.rfile.readline(65537)
        while self.rfile.readline(65537) not in (b"\r\n", b"\n", b""):
            pass
        self.server.log(self.client_address, [], "", note=line.decode("latin-1").rstrip("\r\n"))
        if not line.startswith(b"CONNECT "):  # plain HTTP through it wants credentials no client has
            return self.wfile.write(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                    b"Proxy-Authenticate: Basic realm=\"standin\"\r\nContent-Length: 0\r\n\r\n")
        try:
            upstream = socket.create_connection(self.server.target)
        except OSError:
            return self.wfile.write(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
        self.wfile.write(b"HTTP/1.1 200 Connection Established\r\n\r\n")
        self.wfile.flush()

        def pump(source, sink):
            try:
                while data := source.recv(65536):
                    sink.sendall(data)
            except OSError:
                pass
            for end in (sink, source):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

        back = threading.Thread(target=pump, args=(upstream, self.connection), daemon=True)
        back.start()
        pump(self.connection, upstream)
        back.join()
        upstream.close()


def make_certificates(folder):
    """The test CA, a server certificate it signs, and a self-signed one it does not."""
    names = "subjectAltName=DNS:api.fanyi.baidu.com,DNS:fanyi-api.baidu.com,DNS:localhost,IP:127.0.0.1"
    path = lambda name: os.path.join(folder, name)
    if all(os.path.exists(path(f)) for f in ("ca.pem", "server.pem", "untrusted.pem")):
        return
    os.makedirs(folder, exist_ok=True)
    run = lambda *args: subprocess.run(["openssl", *args], check=True, capture_output=True)
    # RSA, not ECDSA: Wine's chain check rejects an ECDSA signature whose r or s DER stores in fewer
    # than 32 bytes, which one certificate in a hundred or so has, and the Windows tests then failed
    # at random with a certificate error.
    key = ["-newkey", "rsa:2048", "-nodes"]
    run("req", "-x509", *key, "-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "3650",
        "-subj", "/CN=Quorvane test CA", "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", "-new", *key, "-keyout", path("server.key"), "-out", path("server.csr"),
        "-subj", "/CN=fanyi-api.baidu.com")
    with open(path("server.ext"), "w") as f:
        f.write(names + "\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n")
    run("x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
        "-CAcreateserial", "-out", path("server.pem"), "-days", "825", "-extfile", path("server.ext"))
    run("req", "-x509", *key, "-keyout", path("untrusted.key"), "-out", path("untrusted.pem"), "-days", "825",
        "-subj", "/CN=fanyi-api.baidu.com", "-addext", names)


def tls_context(folder, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".key"))
    return context


def stop(port_file):
    with open(port_file) as f:
        pid = int(f.read().split()[2])
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    os.remove(port_file)


def main():
    parser = argparse.ArgumentParser(description="Stand-in for the translation service.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--appid", default="52718364950127384")
    parser.add_argument("--key", default="Hq7ZrW2mTfo9YcNp_Lx3")
    parser.add_argument("--account", action="append", default=[], metavar="ID:KEY",
                        help="another account to accept (repeatable)")
    parser.add_argument("--log", help="append the request log here instead of stdout")
    parser.add_argument("--fault", default="", help="fault modes for every request")
    parser.add_argument("--rate", action="store_true", help="one request a second, 54003 to any closer")
    parser.add_argument("--tier", choices=sorted(TIERS),
                        help="the free tier: 1000 characters, one request a second, 54005 to long queries within 3 s;"
                             " advanced, premium: 6000 characters, 10 or 100 requests a second")
    parser.add_argument("--blank-lines", action="store_true",
                        help="an entry for every line of q, blank ones too (the service gives none for those)")
    parser.add_argument("--demo", action="store_true",
                        help="every line visibly translated: text it does not know comes back marked 【译】")
    parser.add_argument("--stall-seconds", type=float, default=30)
    parser.add_argument("--endless-seconds", type=float, default=120)
    parser.add_argument("--certs", default="certs", help="folder of the test CA and certificates")
    parser.add_argument("--tls-port", type=int, help="serve TLS here with the CA's certificate (0: any)")
    parser.add_argument("--untrusted-port", type=int, help="serve TLS here with a certificate the CA did not sign")
    parser.add_argument("--proxy-port", type=int, help="an HTTP CONNECT proxy here (0: any)")
    parser.add_argument("--proxy-to", metavar="HOST:PORT", help="where every tunnel goes (default: the TLS port)")
    parser.add_argument("--port-file", help="write 'PORT REFUSED_PORT PID TLS UNTRUSTED PROXY' here once listening")
    parser.add_argument("--detach", action="store_true", help="serve in the background (needs --port-file)")
    parser.add_argument("--stop", metavar="PORT_FILE", help="stop the server named in PORT_FILE")
    options = parser.parse_args()
    if options.stop:
        return stop(options.stop)
    parse_fault(options.fault)
    if options.detach:
        if not options.port_file:
            parser.error("--detach needs --port-file")
        if os.path.exists(options.port_file):
            os.remove(options.port_file)
        if os.fork():
            for _ in range(1000):
                if os.path.exists(options.port_file):
                    return
                time.sleep(0.01)
            sys.exit("the stand-in did not start")
        os.setsid()
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)

    log_file = open(options.log, "a", encoding="utf-8") if options.log else sys.stdout
    server = Server(options, log_file)
    extra = {}
    if options.tls_port is not None or options.untrusted_port is not None:
        make_certificates(options.certs)
    for name, port, cert in (("tls", options.tls_port, "server"), ("untrusted", options.untrusted_port, "untrusted")):
        if port is not None:
            extra[name] = Server(options, log_file, port, tls_context(options.certs, cert))
    if options.proxy_port is not None:
        extra["proxy"] = Server(options, log_file, options.proxy_port, handler=ProxyHandler)
        if options.proxy_to:
            host, _, port = options.proxy_to.rpartition(":")
            extra["proxy"].target = (host, int(port))
        else:
            extra["proxy"].target = (options.host, extra["tls"].server_address[1])
    for other in extra.values():
        threading.Thread(target=other.serve_forever, daemon=True).start()
    refused = socket.socket()
    refused.bind((options.host, 0))
    port_of = lambda name: extra[name].server_address[1] if name in extra else 0
    line = "%d %d %d %d %d %d\n" % (server.server_address[1], refused.getsockname()[1], os.getpid(),
                                    port_of("tls"), port_of("untrusted"), port_of("proxy"))
    if options.port_file:
        with open(options.port_file + ".tmp", "w") as f:
            f.write(line)
        os.replace(options.port_file + ".tmp", options.port_file)
    sys.stdout.write(line)
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
