// The shared library's dynamic symbol table holds the five exported functions and
// nothing else of ours: no C++ symbol, no leaked inline or template instantiation.
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {
// Symbols the linker itself may define in any shared object.
const QSet<QString> kLinkerSymbols = {
    QStringLiteral("_init"),  QStringLiteral("_fini"),        QStringLiteral("_edata"),
    QStringLiteral("_end"),   QStringLiteral("__bss_start"), QStringLiteral("_DYNAMIC"),
    QStringLiteral("_GLOBAL_OFFSET_TABLE_"),
};
} // namespace

class TestAbi : public QObject {
    Q_OBJECT
private slots:
    void onlyTheFiveFunctionsAreExported();
};

void TestAbi::onlyTheFiveFunctionsAreExported()
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QString::fromUtf8(MRV_LIB_PATH)});
    if (!nm.waitForStarted())
        QSKIP("nm is not available");
    QVERIFY(nm.waitForFinished(60000));
    QCOMPARE(nm.exitCode(), 0);

    // Lines are "address type name[@version]".
    QMap<QString, QString> defined; // name -> type letter
    const QList<QByteArray> lines = nm.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        QString name = QString::fromUtf8(fields.at(2));
        name = name.left(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
        if (!kLinkerSymbols.contains(name))
            defined.insert(name, QString::fromUtf8(fields.at(1)));
    }

    const QStringList expected = {
        QStringLiteral("initMorvane"), QStringLiteral("mrvCreatePageByFileName"),
        QStringLiteral("mrvCreateSubPageByFileName"), QStringLiteral("mrvLoadSkinFile"),
        QStringLiteral("mrvSetSkinFilePath"),
    };
    QStringList extra = defined.keys();
    for (const QString &name : expected)
        extra.removeAll(name);
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("also exported: ") + extra.mid(0, 20).join(QLatin1Char(' '))));
    for (const QString &name : expected) {
        QVERIFY2(defined.contains(name), qPrintable(name + QStringLiteral(" is not exported")));
        QCOMPARE(defined.value(name), QStringLiteral("T")); // an undecorated function in the text section
    }
}

QTEST_GUILESS_MAIN(TestAbi)
#include "tst_abi.moc"
