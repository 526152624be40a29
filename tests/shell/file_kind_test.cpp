// The kind of an observation file, told from its content.
#include <QTest>

#include "core/text_codec.h"
#include "shell/file_kind.h"
#include "test_classes.h"

using varo::shell::FileKind;
// Checks TellFileKind twice, on short texts written in the tables and on whole files decoded by
// ReadTextFile first. Each test function runs once per row of its _data function, which supplies
// the input and the expected kind. The enum is registered as a metatype because the table columns
// and QFETCH carry it in a QVariant.
Q_DECLARE_METATYPE(FileKind)

namespace {

class FileKindTest : public QObject {
  Q_OBJECT

 private slots:
  void toldFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileKind>("kind");
    // Planar needs a first line of exactly three fields that are all numbers; the rows down to
    // "empty field" vary the count, the spacing and the number format around that rule.
    QTest::newRow("precision line") << "1.5,2.0,2.0\nA,1,2\n" << FileKind::kPlanar;
    QTest::newRow("precision line with spaces and CR LF") << " 1.5 , 2 ,2e0\r\nA,1,2\r\n" << FileKind::kPlanar;
    QTest::newRow("signed and bare fractions") << "-.5,+2.,3\n" << FileKind::kPlanar;
    QTest::newRow("known height line") << "BM1,45.372\nBM1,导1,2.5265,1.2\n" << FileKind::kLevelling;
    QTest::newRow("two numbers") << "1.5,2.0\n" << FileKind::kLevelling;
    QTest::newRow("four numbers") << "1.5,2.0,2.0,3\n" << FileKind::kLevelling;
    QTest::newRow("three fields, one a name") << "1.5,A,2.0\n" << FileKind::kLevelling;
    QTest::newRow("empty field") << "1.5,,2.0\n" << FileKind::kLevelling;
    // Levelling is also the answer when nothing speaks for another kind, so even empty text gets a
    // kind and not an error.
    QTest::newRow("empty file") << "" << FileKind::kLevelling;
    // The first line alone would make this planar; the section header further down outweighs it,
    // so the text must be searched beyond its first line.
    QTest::newRow("station section") << "1.5,2.0,2.0\n[STATION]\n" << FileKind::kPingChaYi;
    QTest::newRow("observation section") << "[OBSER]\n" << FileKind::kPingChaYi;
    QTest::newRow("format line") << "[NET]\nFormat:6\n" << FileKind::kPingChaYi;
  }

  void toldFromText() {
    QFETCH(QString, text);
    QFETCH(FileKind, kind);
    QCOMPARE(varo::shell::TellFileKind(text.toStdString()), kind);
  }

  // The bundled examples and the GBK fixtures, read as the program reads them.
  void toldFromGbkFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileKind>("kind");
    QTest::newRow("planar example") << VARO_EXAMPLES_DIR "/导线网.txt" << FileKind::kPlanar;
    QTest::newRow("levelling example") << VARO_EXAMPLES_DIR "/水准网.txt" << FileKind::kLevelling;
    QTest::newRow("third-party example") << VARO_EXAMPLES_DIR "/平差易数据.txt" << FileKind::kPingChaYi;
    QTest::newRow("planar fixture") << VARO_TEST_INPUT_DIR "/planar_gbk.txt" << FileKind::kPlanar;
    QTest::newRow("levelling fixture") << VARO_TEST_INPUT_DIR "/levelling_gbk.txt" << FileKind::kLevelling;
    QTest::newRow("third-party fixture") << VARO_TEST_INPUT_DIR "/pingchayi_gbk.txt" << FileKind::kPingChaYi;
  }

  void toldFromGbkFiles() {
    QFETCH(QString, path);
    QFETCH(FileKind, kind);
    std::string text, reason;
    // A failed read must end the row here with its reason: text left empty would be told as
    // levelling, and the levelling rows could then pass without their file.
    QVERIFY2(varo::ReadTextFile(path.toStdString(), text, reason), reason.c_str());
    QCOMPARE(varo::shell::TellFileKind(text), kind);
  }
};

}  // namespace

// The object has no parent, so it is up to the caller to delete it.
QObject* NewFileKindTest() { return new FileKindTest; }

#include "file_kind_test.moc"
