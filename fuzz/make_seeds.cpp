// Writes the seed corpora of the fuzz targets into OUTDIR/<kind>/ from small
// valid fixtures: the demo skin, archives made with the test ZIP writer, images
// made with Qt's own writers, and one small page per registered control type.
//   make_seeds OUTDIR
#include "api/controlfactory.h"
#include "testutil_zip.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>
#include <cstdio>

namespace {

// Set by main before the first call of put, which builds every output path from it.
QString g_out;

// Creates the kind's directory on demand, so the callers need no set-up. With OUTDIR "out", kind
// "zip" and name "small.zip" the bytes go to out/zip/small.zip.
void put(const char *kind, const QString &name, const QByteArray &bytes)
{
    const QString dir = g_out + QLatin1Char('/') + QString::fromLatin1(kind);
    QDir().mkpath(dir);
    MrvTest::writeBytes(dir + QLatin1Char('/') + name, bytes);
}

// A file that cannot be opened gives an empty array, not an error, so its seed is written with no
// content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The buffer writes straight into the returned array; a negative quality leaves the format's
// default in force.
QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Paints in ARGB32 and converts last, because QPainter cannot draw on an Indexed8 image. The
// ground has alpha 0x80 and the rectangle is opaque, so the ARGB result holds both kinds of pixel;
// at 9 x 7 the rectangle covers x 1 to 4 and y 1 to 3.
QImage sample(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(0x80336699);
    QPainter p(&image);
    p.fillRect(1, 1, w / 2, h / 2, QColor(0xff, 0x20, 0x20));
    p.end();
    return image.convertToFormat(format);
}

void imageSeeds()
{
    const QImage argb = sample(9, 7, QImage::Format_ARGB32);
    const QImage rgb = sample(8, 8, QImage::Format_RGB32);
    // BMP pads rows to four bytes, so a width of 5 at one byte per pixel gives 8-byte rows, three
    // of them padding.
    const QImage indexed = sample(5, 3, QImage::Format_Indexed8);
    const QImage gray = sample(4, 4, QImage::Format_Grayscale8);
    const QImage mono = sample(16, 2, QImage::Format_Mono);
    put("image", QStringLiteral("argb.png"), encode(argb, "png"));
    put("image", QStringLiteral("indexed.png"), encode(indexed, "png"));
    put("image", QStringLiteral("gray.png"), encode(gray, "png"));
    put("image", QStringLiteral("mono.png"), encode(mono, "png"));
    put("image", QStringLiteral("rgb.jpg"), encode(rgb, "jpeg", 50));
    put("image", QStringLiteral("gray.jpg"), encode(gray, "jpeg", 30));
    put("image", QStringLiteral("rgb.bmp"), encode(rgb, "bmp"));
    put("image", QStringLiteral("indexed.bmp"), encode(indexed, "bmp"));
    put("image", QStringLiteral("argb.ico"), encode(argb, "ico"));
    put("image", QStringLiteral("rgb.ppm"), encode(rgb, "ppm"));
    put("image", QStringLiteral("gray.pgm"), encode(gray, "pgm"));
    put("image", QStringLiteral("mono.pbm"), encode(mono, "pbm"));
    put("image", QStringLiteral("indexed.xpm"), encode(indexed, "xpm"));
    put("image", QStringLiteral("mono.xbm"), encode(mono, "xbm"));
    // Qt writes no GIF: a 1 x 1 GIF89a with a two-colour table, by hand.
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0xff,
        0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b};
    // The size is passed explicitly because the data holds zero bytes, the first at the eighth
    // position, where a C string would end.
    put("image", QStringLiteral("tiny.gif"), QByteArray(reinterpret_cast<const char *>(gif), sizeof gif));
    put("image", QStringLiteral("tiny.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\">"
        "<rect x=\"1\" y=\"1\" width=\"4\" height=\"3\" fill=\"#f00\"/></svg>");
}

void jsonSeeds(const QString &demo)
{
    put("style", QStringLiteral("demo_style.json"), readFile(demo + QStringLiteral("/style.json")));
    // Three records with different key sets: a colour fill with border and rounding, a repeated
    // image with margins, and a text record with font attributes.
    put("style", QStringLiteral("small.json"),
        R"({"style": [
  {"type": 1, "name": "btn", "border": true, "borderSize": 2, "borderclr": "ff112233",
   "drawImg": false, "clr": "80ff0000", "round": 4, "leftBorder": false, "margin": [1, 2, 3, 4]},
  {"type": 1, "name": "bg", "img": "images/bg.png", "repeatCenter": true, "margin": [2, 2, 2, 2]},
  {"type": 2, "name": "txt", "clr": "ff000000", "hor": 1, "ver": 2, "x": 1, "y": 1, "bold": true,
   "underline": true, "italic": true, "isHor": false, "size": 14, "family": "Sans"}
]})");
    const QStringList pages = QDir(demo).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &page : pages) {
        // style.json is already a seed of the style kind; the other JSON files directly in the
        // demo directory count as pages.
        if (page != QLatin1String("style.json"))
            put("page", page, readFile(demo + QLatin1Char('/') + page));
    }
    // One small page per control type, each with the common keys, a style block,
    // an attribute block, a layout block and a child.
    MrvQtLib::registerBuiltinTypes();
    // The names come from the registry, so a type newly registered there gets a seed without an
    // edit here.
    for (const QString &type : MrvQtLib::registeredControlTypes()) {
        const QByteArray t = type.toUtf8();
        // The type name is spliced in unescaped, so it must hold no quote or backslash. One child
        // is placed by a layout block, the other has only a width.
        put("page", QStringLiteral("type_%1.json").arg(type),
            "{\"w\": 300, \"h\": 200, \"elements\": [{\"type\": \"" + t +
                "\", \"name\": \"c\", \"x\": 4, \"y\": 4, \"w\": 120, \"h\": 40, "
                "\"style\": [[\"btn\", 0, 0], [\"txt\", 0, 1]], \"attr\": {\"text\": \"Hi\", \"val\": 3}, "
                "\"child\": [{\"type\": \"qtlabel\", \"layout\": {\"type\": 2, \"x\": 1, \"y\": 1, \"r\": 1, "
                "\"b\": 1}}, {\"type\": \"qtscrollbar\", \"w\": 8}]}]}");
    }
}

void archiveSeeds(const QString &demo)
{
    // The demo skin, deflated, minus its images (they are the image target's).
    MrvTest::ZipBuilder skin;
    const QStringList files = QDir(demo).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &f : files)
        skin.add(f.toUtf8(), readFile(demo + QLatin1Char('/') + f));
    // A trailing slash marks a directory entry in a ZIP, which carries no data.
    skin.add("images/");
    // PNG data is already deflated, so storing it loses next to nothing.
    skin.add("images/app.png", readFile(demo + QStringLiteral("/images/app.png")), MrvTest::ZipStored);
    put("zip", QStringLiteral("demo.zip"), skin.build());

    // Mixes entries added with the default method and stored ones in a single archive, next to a
    // directory entry.
    MrvTest::ZipBuilder small;
    small.add("style.json", R"({"style": [{"type": 1, "name": "a", "clr": "ff00ff00"}]})");
    small.add("Main.json", R"({"elements": [{"type": "qtbutton"}]})", MrvTest::ZipStored);
    small.add("dir/");
    small.add("images/one.png", MrvTest::pngBytes(2, 2, 0xff0000ff), MrvTest::ZipStored);
    // An archive comment follows the end record, so a reader cannot expect that record at a fixed
    // place: with these 7 bytes it starts 29 bytes before the end instead of 22.
    small.comment = "comment";
    put("zip", QStringLiteral("small.zip"), small.build());

    // Entry names that are not plain relative paths: a drive letter with backslashes, a leading
    // slash, parent steps, and style.json in capitals.
    MrvTest::ZipBuilder names;
    names.add("C:\\skins\\..\\style.json", R"({"style": []})", MrvTest::ZipStored);
    names.add("/abs/page.json", "{}");
    names.add("a/../b.json", "{}");
    names.add("STYLE.JSON", "{}");
    put("zip", QStringLiteral("names.zip"), names.build());

    // Without entries a ZIP is just its end record, so there is no directory to walk.
    put("zip", QStringLiteral("empty.zip"), MrvTest::ZipBuilder().build());
}

} // namespace

int main(int argc, char **argv)
{
    // Exists before any image is encoded, since Qt also looks for image format plugins in the
    // application's directory. No GUI application is needed, as the samples are painted on QImage
    // without text.
    QCoreApplication app(argc, argv);
    // argc counts the program name, so exactly one argument is accepted; anything else exits with
    // 2 before a file is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTDIR\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    const QString demo = QString::fromUtf8(MRV_FUZZ_DEMO_SKIN);
    imageSeeds();
    jsonSeeds(demo);
    archiveSeeds(demo);
    return 0;
}
