"""A real SMTP server for the mail tests: aiosmtpd on 127.0.0.1 and a port of its own choosing.

    smtp_server.py --security plain|starttls|refuse-starttls|tls --user U --password P
                   --maildir DIR
                   [--cert C --key K] [--mechanisms PLAIN,LOGIN]

"plain" offers no STARTTLS; "refuse-starttls" offers it and answers it with 454, as a server
whose certificate is missing does. It prints "PORT <n>" once it listens. Every message it accepts is kept as DIR/message-<n>.eml,
the bytes as received, with DIR/message-<n>.envelope beside it: one "name<TAB>value" line for
the envelope sender, each recipient, the login and whether the session was encrypted. Both are
written under a temporary name and renamed, so a file that is there is whole.
"""
import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

MECHANISMS = ("PLAIN", "LOGIN")


def write_whole(path, data):
    temporary = path + ".part"
    with open(temporary, "wb") as out:
        out.write(data)
    os.rename(temporary, path)


class Keeper:
    def __init__(self, maildir):
        self.maildir = maildir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.maildir, "message-%d" % self.count)
        encrypted = server.transport.get_extra_info("ssl_object") is not None
        lines = ["mail_from\t%s" % envelope.mail_from]
        lines += ["rcpt_to\t%s" % rcpt for rcpt in envelope.rcpt_tos]
        lines.append("login\t%s" % getattr(session, "folio_login", ""))
        lines.append("mechanism\t%s" % getattr(session, "folio_mechanism", ""))
        lines.append("encrypted\t%s" % ("yes" if encrypted else "no"))
        write_whole(base + ".eml", envelope.original_content)
        write_whole(base + ".envelope", ("\n".join(lines) + "\n").encode())
        return "250 Message accepted"


class RefusingStartTls(SMTP):
    """Offers STARTTLS in its EHLO answer and refuses it when asked."""

    async def smtp_STARTTLS(self, arg):
        await self.push("454 4.7.0 TLS not available due to temporary reason")


def authenticator_for(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        if ok:
            session.folio_login = user
            session.folio_mechanism = mechanism
        return AuthResult(success=ok, handled=False)
    return authenticate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--security", choices=("plain", "starttls", "refuse-starttls", "tls"), default="plain")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--maildir", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--mechanisms", default="PLAIN,LOGIN")
    args = parser.parse_args()

    context = None
    if args.security != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    offered = set(args.mechanisms.split(","))
    smtp_options = dict(
        hostname="mail.test",
        authenticator=authenticator_for(args.user, args.password),
        # Implicit TLS is encryption aiosmtpd does not see; it only knows STARTTLS.
        auth_require_tls=args.security == "starttls",
        auth_exclude_mechanism=[m for m in MECHANISMS if m not in offered],
        timeout=30,
    )
    if args.security == "starttls":
        smtp_options.update(tls_context=context, require_starttls=True)
    if args.security == "refuse-starttls":
        smtp_options.update(tls_context=context)
    server_class = RefusingStartTls if args.security == "refuse-starttls" else SMTP

    keeper = Keeper(args.maildir)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: server_class(keeper, loop=loop, **smtp_options), "127.0.0.1", 0,
        ssl=context if args.security == "tls" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
