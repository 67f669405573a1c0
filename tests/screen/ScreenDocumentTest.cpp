// The document button and the related-program links of a company change.
#include "ScreenFixture.h"

#include "platform/components/TVInfoAyuda.h"
#include "platform/system/TShellLauncher.h"

#include <QDir>
#include <QLabel>
#include <QUrl>

namespace {

// Fetches a case's document from the screen and follows the links to other programs, without
// starting anything real. The fixture points drive C at a temporary folder and swaps the shell
// launcher for one that records what it is asked to open and reports success. The load is deferred
// so that a test can first change the GN_WEBSE row, the launcher or the environment; the form and
// the current record are usable only after Load(). Results are then read from the stored files,
// the recorded paths, the messages shown and the data module's fields.
class ScreenDocument : public ScreenTest {
protected:
    bool DeferLoad() const override { return true; }

    void SetUp() override
    {
        ScreenTest::SetUp();
        qputenv("VNMRUVEL_DRIVE_C", driveC.path().toLocal8Bit());
        ASSERT_TRUE(QDir(driveC.path()).mkpath(QStringLiteral("Integracion")));
        // The previous launcher is kept for teardown. The recording one captures this fixture, so
        // it must not stay installed after the fixture is gone.
        FOld = TShellLauncher::SetLauncher(
            TShellLauncher::Launcher {[this](const QUrl& url) {
                                          opened << url.toLocalFile();
                                          return true;
                                      },
                                      [](const QString&, const QStringList&) { return true; }});
    }

    void TearDown() override
    {
        TShellLauncher::SetLauncher(FOld);
        qunsetenv("VNMRUVEL_DRIVE_C");
        ScreenTest::TearDown();
    }

    QTemporaryDir driveC;
    QStringList opened;

private:
    TShellLauncher::Launcher FOld;
};

TEST_F(ScreenDocument, FetchStoresTheCaseDocumentInTheDocumentFolderAndOpensIt)
{
    Load();
    // Fatal, because the file name Soporte_815.pdf and the request checked below both derive from
    // the current record's case number.
    ASSERT_EQ(815, dm->QryNmRuvelCAS_CONT->AsInteger());
    form->SpdBttnDocumentosClick(form);
    const QString expected = driveC.filePath(QStringLiteral("Integracion/Soporte_815.pdf"));
    EXPECT_EQ(expected, dm->gStRutaArchivo);
    EXPECT_EQ(dm->QryGnWebseRUT_CONT->AsString(), dm->gStWebse);
    QFile stored(expected);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(form->ByteDyArray, stored.readAll());
    EXPECT_TRUE(form->ByteDyArray.startsWith("%PDF"));
    EXPECT_EQ(QStringList {expected}, opened);
    ASSERT_NE(nullptr, form->_MTOMClientObject);
    EXPECT_EQ(815, form->_MTOMClientObject->Request.Case);
    EXPECT_EQ(QStringLiteral("VNmRuvel"), form->_MTOMClientObject->Request.Program);
    // Whose document it is, for the decision.
    EXPECT_EQ(expected, dm->DocumentoVisto.Ruta);
    EXPECT_EQ(int32_t(Application->Tag), dm->DocumentoVisto.Empresa);
    EXPECT_EQ(dm->QryNmRuvelCOD_EMPL->AsFloat(), dm->DocumentoVisto.Empleado);
    EXPECT_EQ(815, dm->DocumentoVisto.Caso);
}

TEST_F(ScreenDocument, ACaseWithoutDocumentStopsWithTheMessageAndWritesNothing)
{
    QTemporaryDir empty;
    // The statement has no WHERE, so every company's row changes, and it must run before Load(),
    // which reads the row. A null address with an existing but empty folder is a configured
    // service that has nothing for this case.
    Exec(QStringLiteral("UPDATE GN_WEBSE SET WES_URLU = NULL, RUT_CONT = ?"), {empty.path()});
    Load();
    const QString before = dm->gStRutaArchivo;
    // Through Dispatch the stopped command yields false and leaves its message in shown, where the
    // test can read it.
    EXPECT_FALSE(Application->Dispatch([&] { form->SpdBttnDocumentosClick(form); }));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(QStringLiteral("No hay archivos adjuntos para esta persona."), shown.last());
    EXPECT_EQ(before, dm->gStRutaArchivo);
    EXPECT_EQ(QString(), dm->DocumentoVisto.Ruta);
    // The configured folder is still noted in gStWebse, although no document is recorded as seen.
    EXPECT_EQ(empty.path(), dm->gStWebse);
    EXPECT_TRUE(QDir(driveC.filePath(QStringLiteral("Integracion"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// QVariant keeps a null column apart from one holding empty or blank text, a difference the cases
// need.
struct TBlankSetting {
    const char* Name;
    QVariant Url;  // WES_URLU
    QVariant Path;  // RUT_CONT
};

void PrintTo(const TBlankSetting& row, std::ostream* os)
{
    *os << row.Name;
}

class ScreenDocumentSinServicio : public ScreenDocument, public ::testing::WithParamInterface<TBlankSetting> { };

// Without a document service the fetch stops with its message: the working folder, where a
// case's document may lie, is neither read nor written.
TEST_P(ScreenDocumentSinServicio, FetchStopsWithTheMessageAndReadsNothing)
{
    Exec(QStringLiteral("UPDATE GN_WEBSE SET WES_URLU = ?, RUT_CONT = ?"), {GetParam().Url, GetParam().Path});
    Load();
    QTemporaryDir working;
    // A decoy laid out as a case document would be, for example
    // inbox/1/(employee)/815/VNmRuvel/ajeno.pdf. With no base folder such a relative path would
    // resolve against the working directory. It needs the company and employee of the current
    // record, hence after Load().
    const QString stray = working.filePath(QStringLiteral("inbox/%1/%2/815/VNmRuvel/ajeno.pdf")
                                               .arg(Application->Tag)
                                               .arg(dm->QryNmRuvelCOD_EMPL->AsInteger()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stray).path()));
    QFile file(stray);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like a PDF, so a fetch that did read it could not reject it for its content.
    file.write("%PDF ajeno");
    file.close();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QString before = dm->gStRutaArchivo;
    EXPECT_FALSE(Application->Dispatch([&] { form->SpdBttnDocumentosClick(form); }));
    // The working directory belongs to the whole process, so it is restored before the next
    // ASSERT, which could leave the function.
    QDir::setCurrent(previous);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(QStringLiteral(
                  "No hay un servicio de documentos configurado para la empresa: WES_URLU y RUT_CONT están vacíos."),
              shown.last());
    EXPECT_EQ(before, dm->gStRutaArchivo);
    EXPECT_EQ(QByteArray(), form->ByteDyArray);
    EXPECT_TRUE(QDir(driveC.filePath(QStringLiteral("Integracion"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFile::exists(stray));
}

// RutaEnBlanco holds three spaces: a folder made only of blanks must count as none.
INSTANTIATE_TEST_SUITE_P(Ajustes, ScreenDocumentSinServicio,
                         ::testing::Values(TBlankSetting {"AmbosNulos", QVariant(), QVariant()},
                                           TBlankSetting {"RutaEnBlanco", QVariant(), QVariant(QStringLiteral("   "))},
                                           TBlankSetting {"UrlVacia", QVariant(QStringLiteral("")),
                                                          QVariant(QStringLiteral("/tmp"))}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScreenDocument, CompanyChangeAsksForTheLinksAndRegistersBothLabels)
{
    Load();
    const std::vector<SqlTraceLine> lines = trace.Lines();
    int calls = 0;
    for (const SqlTraceLine& l : lines)
        if (l.Method == QLatin1String("BuscarPathProgramaArreglo")) ++calls;
    // One call during the load asks for the links of both labels together.
    EXPECT_EQ(1, calls);
    ASSERT_EQ((QList<QLabel*> {form->Label9, form->Label10}), form->VInfoAyuda1->Etiquetas());
    EXPECT_EQ(QStringLiteral("VBiEmple.vrlx"), form->VInfoAyuda1->LlaveEnlace(form->Label9));
    EXPECT_EQ(QStringLiteral("VNmContr.vrlx"), form->VInfoAyuda1->LlaveEnlace(form->Label10));
}

TEST_F(ScreenDocument, WithoutAnOpenerTheDocumentIsStoredAndTheClerkIsToldWhatIsMissing)
{
    // Replaces the fixture's recorder with an opener that reports failure. Teardown still restores
    // the launcher kept in SetUp, not this one.
    TShellLauncher::SetLauncher({[](const QUrl&) { return false; }, nullptr});
    Load();
    EXPECT_FALSE(Application->Dispatch([&] { form->SpdBttnDocumentosClick(form); }));
    const QString stored = driveC.filePath(QStringLiteral("Integracion/Soporte_815.pdf"));
    EXPECT_EQ(QStringList {QStringLiteral(
                               "No se pudo abrir el documento \"%1\": no se encontró el programa \"xdg-open\", que "
                               "abre los documentos y enlaces con el programa asociado a su tipo. Instale el "
                               "paquete xdg-utils.")
                               .arg(stored)},
              shown);
    // The document is stored before the opening is tried, so a failed opening loses neither the
    // file nor its path.
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_EQ(stored, dm->gStRutaArchivo);
}

TEST_F(ScreenDocument, TheIdentificationLinkStartsTheEmployeeMasterOnTheSuitesHost)
{
    QTemporaryDir programas;
    qputenv("VNMRUVEL_PROGRAM_FOLDER", programas.path().toLocal8Bit());
    QFile host(programas.filePath(QStringLiteral("velkor-host")));
    ASSERT_TRUE(host.open(QIODevice::WriteOnly));
    host.close();
    // An empty file with the execute permission is enough to stand for the host, since the starter
    // below records the command and runs nothing.
    host.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile module(programas.filePath(QStringLiteral("VBiEmple.vrlx")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    QList<QStringList> started;
    TShellLauncher::SetLauncher({nullptr, [&started](const QString& program, const QStringList& arguments) {
                                     // The program goes in front of its arguments, so one list
                                     // comparison covers the whole command line and its order.
                                     started << (QStringList {program} + arguments);
                                     return true;
                                 }});
    Load();
    const QString employee = dm->QryNmRuvelCOD_EMPL->AsString();
    QTest::mouseClick(form->Label9, Qt::LeftButton);
    qunsetenv("VNMRUVEL_PROGRAM_FOLDER");
    EXPECT_EQ(QStringList(), shown);
    QStringList expected = {programas.filePath(QStringLiteral("velkor-host")),
                            QStringLiteral("--module"),
                            programas.filePath(QStringLiteral("VBiEmple.vrlx")),
                            QStringLiteral("--user"),
                            user,
                            QStringLiteral("--company"),
                            QStringLiteral("1"),
                            QStringLiteral("--database"),
                            dbPath};
    // On a database server the host is told which one.
    if (!database->Server().isEmpty()) expected << QStringLiteral("--server") << database->Server();
    // The + binds tighter than <<, so this appends two arguments: --params, and cod_empl= joined
    // with the employee number.
    expected << QStringLiteral("--params") << QStringLiteral("cod_empl=") + employee;
    EXPECT_EQ(QList<QStringList> {expected}, started);
    EXPECT_EQ(QStringList(), opened);
}

}  // namespace
