#!/usr/bin/python3
"""Reads documents the file back-ends wrote with readers nobody here wrote, and prints what
each reader saw, one item a line, for the C++ tests to compare:

  file <path>                     a document begins
  page                            (rtf) a page begins
  para <text>                     (rtf) a paragraph, as LibreOffice imported it; (unrtf) a
                                  line as unrtf converted it to HTML, its runs of blanks made
                                  one as unrtf makes them, without page breaks
  cell <row> <column> <text>      (xls) a text cell, as xlrd read it
  record <field> <field> ...      (csv) a line, as Python's csv module split it
  mimetype <type>                 (ods) the package's declared type
  cell <row> <column> <text> <font> <size> <weight> <colour> <align>
                                  (ods) a cell with text, as odfpy read it, with the formatting
                                  its own style or its column's default gives it ("-": none)
  sheet <name>                    (xlsx, html, ods) the sheet's name, the page's title
  font <name> <size>              (xlsx, html) the sheet's default font
  cell <row> <column> <text>      (xlsx, html) a cell with text, rows and columns from 1
  style <row> <column> <font> <size> <bold> <italic> <alignment>
                                  (xlsx, html) that cell's font and size ("-" where the cell
                                  has the sheet's), bold and italic as 0 or 1, "-" unaligned
  width <column> <width>          (xlsx) a column's width, in characters
  picture <row> <column> <type>   (xlsx, html) a picture anchored at that cell, its MIME type
  place <row> <top> <left> <width> <height>
                                  (xlsx, html) where a picture anchored in that row is, in
                                  points: down from the row's top, right of column A's left
                                  edge (xlsx: as the drawing's absolute offset), its size
  sheet <name>                    (gnumeric: xls, xlsx) the sheet's name
  cell <row> <column> <text>      (gnumeric) a cell with text as Gnumeric's ssconvert read it,
                                  rows and columns from 1
  cell <row> <column> <text>      (html5lib) a cell with text as html5lib's strict parser and
                                  tidy (which must say nothing of it) read the page
  error <message>                 the reader refused the document, or complained about it

Paths and texts are written as hexadecimal bytes ("-" for none) so that any byte survives.
Texts from LibreOffice, openpyxl and html.parser are UTF-8; xls and csv texts are the file's
own bytes (read as Latin-1, which maps every byte to itself).

usage: read_documents.py rtf|unrtf|xls|csv|ods|xlsx|html|html5lib|gnumeric FILE...
"""
import csv
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def hexed(data):
    return data.hex() if data else "-"


def emit(*tokens):
    print(" ".join(tokens))


def begin(path):
    emit("file", hexed(os.fsencode(path)))


def fail(message):
    emit("error", hexed(message.encode("utf-8", "replace")))


# ---- RTF through LibreOffice: every file in one soffice call, into flat ODF text, whose
# paragraphs and page breaks are read here.
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
FO = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"


def paragraph_text(element):
    parts = [element.text or ""]
    for child in element:
        tag = child.tag.split("}")[1] if "}" in child.tag else child.tag
        if tag == "s":
            parts.append(" " * int(child.get(f"{{{TEXT}}}c", "1")))
        elif tag == "tab":
            parts.append("\t")
        elif tag == "line-break":
            parts.append("\n")
        elif tag in ("span", "a"):
            parts.append(paragraph_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def page_breaks(root):
    """Paragraph style name -> (break before, break after), parents followed."""
    styles = {}
    for style in root.iter(f"{{{STYLE}}}style"):
        if style.get(f"{{{STYLE}}}family") != "paragraph":
            continue
        props = style.find(f"{{{STYLE}}}paragraph-properties")
        own = {}
        if props is not None:
            for side in ("before", "after"):
                value = props.get(f"{{{FO}}}break-{side}")
                if value is not None:
                    own[side] = value == "page"
        styles[style.get(f"{{{STYLE}}}name")] = (style.get(f"{{{STYLE}}}parent-style-name"), own)

    def resolve(name, side, depth=0):
        while name in styles and depth < 20:
            parent, own = styles[name]
            if side in own:
                return own[side]
            name, depth = parent, depth + 1
        return False

    return lambda name: (resolve(name, "before"), resolve(name, "after"))


def read_fodt(path):
    root = ET.parse(path).getroot()
    breaks = page_breaks(root)
    body = root.find(f".//{{urn:oasis:names:tc:opendocument:xmlns:office:1.0}}text")
    emit("page")
    first, after = True, False
    for element in body.iter():
        if element.tag not in (f"{{{TEXT}}}p", f"{{{TEXT}}}h"):
            continue
        before, next_after = breaks(element.get(f"{{{TEXT}}}style-name"))
        if not first and (before or after):
            emit("page")
        emit("para", hexed(paragraph_text(element).encode("utf-8")))
        first, after = False, next_after


def read_rtf(paths):
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit("soffice not found: install the Debian package libreoffice-writer-nogui")
    with tempfile.TemporaryDirectory(prefix="folioprn-lo-") as work:
        outdir = os.path.join(work, "out")
        command = [soffice, f"-env:UserInstallation=file://{work}/profile", "--headless",
                   "--norestore", "--convert-to", "fodt", "--outdir", outdir, *paths]
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600, check=False)
        for path in paths:
            begin(path)
            converted = os.path.join(outdir, os.path.splitext(os.path.basename(path))[0] + ".fodt")
            if not os.path.exists(converted):
                fail("LibreOffice could not open the document")
                continue
            try:
                read_fodt(converted)
            except ET.ParseError as error:
                fail(f"LibreOffice wrote unreadable flat ODF: {error}")


# ---- RTF through unrtf, a strict reader of the RTF format: its HTML, a line per
# <br>, the markup taken out and the character references read.
def read_unrtf(paths):
    import html as markup
    unrtf = shutil.which("unrtf")
    if not unrtf:
        sys.exit("unrtf not found: install the Debian package unrtf")
    for path in paths:
        begin(path)
        run = subprocess.run([unrtf, "--html", path], stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=300, check=False)
        if run.returncode != 0:
            fail(f"unrtf: {run.stderr.decode('utf-8', 'replace').strip()}")
            continue
        page = run.stdout.decode("utf-8")
        body = page[page.find("<body>") + len("<body>"):page.rfind("</body>")]
        emit("page")
        for line in body.split("<br>")[:-1]:
            text = markup.unescape(re.sub(r"<[^>]*>", "", line)).replace("\n", "")
            emit("para", hexed(text.encode("utf-8")))


# ---- BIFF through xlrd, in the code page the file names. Windows reads the five bytes
# Windows-1252 leaves undefined as the control characters of the same number; Python's codec
# refuses them, so its table is given Windows' reading.
def read_1252_as_windows():
    import codecs
    import encodings.cp1252 as cp1252
    cp1252.decoding_table = "".join(
        chr(i) if c == "\ufffe" else c for i, c in enumerate(cp1252.decoding_table))
    cp1252.encoding_table = codecs.charmap_build(cp1252.decoding_table)


def read_xls(paths):
    read_1252_as_windows()
    try:
        import xlrd
    except ImportError:
        sys.exit("xlrd not found: install the Debian package python3-xlrd")
    for path in paths:
        begin(path)
        try:
            book = xlrd.open_workbook(path, logfile=open(os.devnull, "w"))
        except Exception as error:  # xlrd's refusals come in many kinds
            fail(f"xlrd refused the file: {error}")
            continue
        sheet = book.sheet_by_index(0)
        for row in range(sheet.nrows):
            for column in range(sheet.ncols):
                cell = sheet.cell(row, column)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    emit("cell", str(row), str(column),
                         hexed(cell.value.encode(book.encoding)))


# ---- Semicolon CSV through Python's csv module. The format never quotes, so neither does the
# reader: a quote is an ordinary character.
def read_csv(paths):
    for path in paths:
        begin(path)
        with open(path, newline="", encoding="latin-1") as file:
            for record in csv.reader(file, delimiter=";", quoting=csv.QUOTE_NONE):
                emit("record", *(hexed(field.encode("latin-1")) for field in record))


# ---- An office spreadsheet document through odfpy.
def ods_styles(document):
    """Automatic cell style name -> its text and paragraph properties that matter here."""
    from odf.style import Style, TextProperties, ParagraphProperties
    styles = {}
    for style in document.automaticstyles.getElementsByType(Style):
        props = {}
        for text in style.getElementsByType(TextProperties):
            for key, attr in (("font", "fontname"), ("size", "fontsize"),
                              ("weight", "fontweight"), ("colour", "color")):
                value = text.getAttribute(attr)
                if value:
                    props[key] = value
        for para in style.getElementsByType(ParagraphProperties):
            if para.getAttribute("textalign"):
                props["align"] = para.getAttribute("textalign")
        styles[style.getAttribute("name")] = props
    return styles


def read_ods(paths):
    try:
        from odf.opendocument import load
        from odf.table import Table, TableColumn, TableRow, TableCell
        from odf import teletype
    except ImportError:
        sys.exit("odfpy not found: install the Debian package python3-odf")
    for path in paths:
        begin(path)
        try:
            document = load(path)
        except Exception as error:  # odfpy's refusals come in many kinds
            fail(f"odfpy refused the file: {error}")
            continue
        emit("mimetype", hexed(document.mimetype.encode("utf-8")))
        styles = ods_styles(document)
        table = document.spreadsheet.getElementsByType(Table)[0]
        emit("sheet", text_token(table.getAttribute("name")))
        column_styles = []
        for column in table.getElementsByType(TableColumn):
            repeat = int(column.getAttribute("numbercolumnsrepeated") or 1)
            column_styles += [column.getAttribute("defaultcellstylename")] * min(repeat, 1024)
        row_index = 0
        for row in table.getElementsByType(TableRow):
            column_index = 0
            for cell in row.childNodes:
                if cell.qname[1] not in ("table-cell", "covered-table-cell"):
                    continue
                repeat = int(cell.getAttribute("numbercolumnsrepeated") or 1)
                text = teletype.extractText(cell) if cell.qname[1] == "table-cell" else ""
                if text:
                    props = dict(styles.get(column_styles[column_index], {})
                                 if column_index < len(column_styles) else {})
                    props.update(styles.get(cell.getAttribute("stylename"), {}))
                    emit("cell", str(row_index), str(column_index), hexed(text.encode("utf-8")),
                         *(hexed(props.get(key, "").encode("utf-8"))
                           for key in ("font", "size", "weight", "colour", "align")))
                column_index += repeat
            row_index += int(row.getAttribute("numberrowsrepeated") or 1)




# ---- xlsx through openpyxl. openpyxl leaves the format's _xHHHH_ escapes of characters XML
# cannot hold as they are; a spreadsheet decodes them, and so does this reader.
ESCAPED = re.compile(r"_x([0-9A-Fa-f]{4})_")
MIME = {"png": "image/png", "jpeg": "image/jpeg", "bmp": "image/bmp", "gif": "image/gif"}


def text_token(text):
    return hexed(text.encode("utf-8")) if text else "-"


def emit_style(row, column, font, size, bold, italic, alignment):
    emit("style", str(row), str(column), text_token(font), size or "-", "1" if bold else "0",
         "1" if italic else "0", alignment or "-")


def number(value):
    return f"{float(value):g}"


def read_xlsx(paths):
    try:
        import openpyxl
    except ImportError:
        sys.exit("openpyxl not found: install the Debian package python3-openpyxl")
    for path in paths:
        begin(path)
        try:
            book = openpyxl.load_workbook(path)
        except Exception as error:  # openpyxl's refusals come in many kinds
            fail(f"openpyxl refused the file: {error}")
            continue
        sheet = book.worksheets[0]
        normal = book._fonts[0]
        emit("sheet", text_token(sheet.title))
        emit("font", text_token(normal.name), number(normal.sz))
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = ESCAPED.sub(lambda m: chr(int(m.group(1), 16)), str(cell.value))
                emit("cell", str(cell.row), str(cell.column), text_token(value))
                font = cell.font
                emit_style(cell.row, cell.column,
                           font.name if font.name != normal.name else "",
                           number(font.sz) if font.sz != normal.sz else "",
                           font.b, font.i, cell.alignment.horizontal)
        for letter, dimension in sheet.column_dimensions.items():
            if dimension.customWidth:
                emit("width", str(openpyxl.utils.column_index_from_string(letter)),
                     number(dimension.width))
        for image in sheet._images:
            anchor = image.anchor._from
            emit("picture", str(anchor.row + 1), str(anchor.col + 1),
                 MIME.get(image.format.lower(), image.format))
        emit_drawing_places(path)


# The drawing part as it stands: each picture's anchor row and offset, and the absolute place
# and size its shape properties give, from EMU (12700 to the point) to points.
def emit_drawing_places(path):
    import zipfile
    spreadsheet = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
    main = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    points = lambda emu: f"{int(emu) / 12700:.2f}"
    with zipfile.ZipFile(path) as package:
        for name in sorted(n for n in package.namelist() if n.startswith("xl/drawings/drawing")):
            root = ET.fromstring(package.read(name))
            for anchor in root:
                start = anchor.find(spreadsheet + "from")
                offset = anchor.find(".//" + main + "xfrm/" + main + "off")
                extent = anchor.find(".//" + main + "xfrm/" + main + "ext")
                if start is None or offset is None or extent is None:
                    continue
                emit("place", str(int(start.find(spreadsheet + "row").text) + 1),
                     points(start.find(spreadsheet + "rowOff").text), points(offset.get("x")),
                     points(extent.get("cx")), points(extent.get("cy")))


# ---- HTML through Python's own parser: rows and cells of the page's table, with what their
# inline styles say.
def declarations(style):
    result = {}
    for part in (style or "").split(";"):
        if ":" in part:
            name, value = part.split(":", 1)
            result[name.strip()] = value.strip()
    return result


def css_string(value):
    """The first family of a font-family list, unquoted."""
    value = value.strip()
    if value[:1] in ("'", '"'):
        quoted = re.match(r"""(['"])((?:\\.|(?!\1).)*)\1""", value)
        if quoted:
            return re.sub(r"\\(.)", r"\1", quoted.group(2))
    return value.split(",")[0].strip()


class PageReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.row = 0
        self.column = 0
        self.cell = None
        self.title = None
        self.meta_charset = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        style = declarations(attrs.get("style"))
        if tag == "meta" and "charset" in attrs:
            self.meta_charset = attrs["charset"]
        elif tag == "title":
            self.title = ""
        elif tag == "table":
            emit("font", text_token(css_string(style.get("font-family", ""))),
                 style.get("font-size", "-").removesuffix("pt"))
        elif tag == "tr":
            self.row += 1
            self.column = 0
        elif tag == "td":
            self.column += 1
            self.cell = {"text": "", "style": style}
        elif tag == "img" and self.cell is not None:
            source = attrs.get("src", "")
            kind = source[5:source.find(";")] if source.startswith("data:") else source
            emit("picture", str(self.row), str(self.column), kind)
            length = lambda name: f"{float(style.get(name, '0pt').removesuffix('pt')):.2f}"
            emit("place", str(self.row), length("top"), length("left"), length("width"),
                 length("height"))
            self.cell["picture"] = True

    def handle_endtag(self, tag):
        if tag == "title":
            emit("sheet", text_token(self.title))
            self.title = None
        elif tag == "td" and self.cell is not None:
            style = self.cell["style"]
            if self.cell["text"]:
                emit("cell", str(self.row), str(self.column), text_token(self.cell["text"]))
                emit_style(self.row, self.column, css_string(style.get("font-family", "")),
                           style.get("font-size", "").removesuffix("pt"),
                           style.get("font-weight") == "bold",
                           style.get("font-style") == "italic", style.get("text-align"))
            self.cell = None

    def handle_data(self, data):
        if self.title is not None:
            self.title += data
        elif self.cell is not None:
            self.cell["text"] += data


def read_html(paths):
    for path in paths:
        begin(path)
        with open(path, "rb") as file:
            data = file.read()
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as error:
            fail(f"not UTF-8: {error}")
            continue
        reader = PageReader()
        reader.feed(text)
        reader.close()
        if reader.meta_charset is None or reader.meta_charset.lower() != "utf-8":
            fail(f"the page does not declare UTF-8 (charset {reader.meta_charset})")


# ---- HTML through html5lib, strict: a parse error of the HTML standard refuses the page; and
# tidy, whose every word on it is an error or a warning.
def read_html5lib(paths):
    try:
        import html5lib
    except ImportError:
        sys.exit("html5lib not found: install the Debian package python3-html5lib")
    tidy = shutil.which("tidy")
    if not tidy:
        sys.exit("tidy not found: install the Debian package tidy")
    space = "{http://www.w3.org/1999/xhtml}"
    for path in paths:
        begin(path)
        run = subprocess.run([tidy, "-e", "-q", path], stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=300, check=False)
        said = (run.stdout + run.stderr).decode("utf-8", "replace").strip()
        if run.returncode != 0 or said:
            fail(f"tidy: {said or run.returncode}")
            continue
        with open(path, "rb") as file:
            try:
                root = html5lib.HTMLParser(strict=True).parse(file)
            except html5lib.html5parser.ParseError as error:
                fail(f"html5lib: {error}")
                continue
        emit("sheet", text_token(root.findtext(f"{space}head/{space}title")))
        for row, tr in enumerate(root.iter(f"{space}tr"), start=1):
            for column, td in enumerate(tr.iter(f"{space}td"), start=1):
                text = "".join(td.itertext())
                if text:
                    emit("cell", str(row), str(column), text_token(text))


# ---- xls and xlsx through Gnumeric's ssconvert, into its own XML file, whose cells carry their
# row and column. Gnumeric reads on past what it cannot make sense of, saying so on stderr:
# anything it says there is a complaint.
GNUMERIC = "{http://www.gnumeric.org/v10.dtd}"


def read_gnumeric(paths):
    import gzip
    ssconvert = shutil.which("ssconvert")
    if not ssconvert:
        sys.exit("ssconvert not found: install the Debian package gnumeric")
    with tempfile.TemporaryDirectory(prefix="folioprn-gnumeric-") as work:
        for index, path in enumerate(paths):
            begin(path)
            converted = os.path.join(work, f"{index}.gnumeric")
            run = subprocess.run([ssconvert, "--export-type=Gnumeric_XmlIO:sax", path, converted],
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=300,
                                 check=False, env={**os.environ, "HOME": work})
            said = run.stderr.decode("utf-8", "replace").strip()
            if run.returncode != 0 or said or not os.path.exists(converted):
                fail(f"ssconvert: {said or run.returncode}")
                continue
            with gzip.open(converted) as file:
                sheet = ET.parse(file).getroot().find(f"{GNUMERIC}Sheets/{GNUMERIC}Sheet")
            emit("sheet", text_token(sheet.findtext(f"{GNUMERIC}Name")))
            for cell in sheet.iter(f"{GNUMERIC}Cell"):
                if cell.text:
                    emit("cell", str(int(cell.get("Row")) + 1), str(int(cell.get("Col")) + 1),
                         text_token(cell.text))


READERS = {"rtf": read_rtf, "unrtf": read_unrtf, "xls": read_xls, "csv": read_csv, "ods": read_ods,
           "xlsx": read_xlsx, "html": read_html, "html5lib": read_html5lib, "gnumeric": read_gnumeric}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in READERS:
        sys.exit(__doc__)
    READERS[sys.argv[1]](sys.argv[2:])
