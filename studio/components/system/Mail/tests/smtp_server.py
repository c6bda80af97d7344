"""A recording SMTP server for the mail component's tests (aiosmtpd).

usage: smtp_server.py MODE PORT OUTDIR CERT KEY
MODE: starttls (STARTTLS required, AUTH after it), implicit (TLS from the first byte), plain (no
TLS offered; CERT and KEY are not read). Each message is written to OUTDIR as N.eml with N.json beside it (envelope and the
log-in). Prints READY once it listens; ends when its standard input closes.
"""
import json
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

mode, port, out, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]


class Recorder:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(out, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as f:
            login = getattr(session, "auth_data", None) or session.login_data
            if isinstance(login, LoginPassword):
                login = login.login
            if isinstance(login, bytes):
                login = login.decode()
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos, "login": login}, f)
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login == b"mailer" and auth_data.password == b"s3cret":
        return AuthResult(success=True, auth_data=auth_data.login.decode())
    return AuthResult(success=False, handled=False)


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
if mode != "plain":
    context.load_cert_chain(cert, key)
kwargs = {"authenticator": authenticate, "auth_required": False}
if mode == "starttls":
    kwargs.update(tls_context=context, require_starttls=True)
elif mode == "plain":
    kwargs.update(auth_require_tls=False)

if mode == "implicit":
    # The controller's own ready check talks TLS as a client: it gets a client context.
    class ImplicitController(Controller):
        def _trigger_server(self):
            import socket
            client = ssl.create_default_context()
            client.check_hostname = False
            client.verify_mode = ssl.CERT_NONE
            with socket.create_connection((self.hostname, self.port), 1.0) as s:
                with client.wrap_socket(s) as t:
                    t.recv(1024)

    controller = ImplicitController(Recorder(), hostname="127.0.0.1", port=port, ssl_context=context, **kwargs)
else:
    controller = Controller(Recorder(), hostname="127.0.0.1", port=port, **kwargs)
controller.start()
print("READY", flush=True)
sys.stdin.read()
controller.stop()
