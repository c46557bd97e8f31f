"""Reads one message back as a mail program would, with Python's email package.

    read_message.py MESSAGE.eml OUTDIR

Writes OUTDIR/summary, one "kind<TAB>field..." line per fact (tabs, newlines and backslashes
escaped as \\t, \\n, \\r and \\\\), the body's bytes as OUTDIR/body and each attachment's as
OUTDIR/attachment-<n>.
"""
import email
import email.policy
import os
import sys


def escaped(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
            .replace("\r", "\\r"))


def main():
    source, outdir = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    lines = []

    def put(*fields):
        lines.append("\t".join(escaped(str(field)) for field in fields))

    for name, value in message.items():
        put("header", name, value)
    defects = list(message.defects)
    count = 0
    for part in message.walk():
        defects += part.defects
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            count += 1
            path = os.path.join(outdir, "attachment-%d" % count)
            with open(path, "wb") as out:
                out.write(part.get_payload(decode=True))
            put("attachment", part.get_filename() or "", part.get_content_type(), path)
        else:
            with open(os.path.join(outdir, "body"), "wb") as out:
                out.write(part.get_payload(decode=True))
            put("body-type", part.get_content_type())
            put("body-charset", part.get_content_charset() or "")
            put("body-encoding", part.get("Content-Transfer-Encoding", ""))
            put("body-text", part.get_content())
    put("defects", " ".join(type(d).__name__ for d in defects))
    with open(os.path.join(outdir, "summary"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
