// The document button and the related-program links of a company change.
#include "ScreenFixture.h"

#include "platform/components/TVInfoAyuda.h"
#include "platform/system/TShellLauncher.h"

#include <QDir>
#include <QUrl>

namespace {

class ScreenDocument : public ScreenTest {
protected:
    bool DeferLoad() const override { return true; }

    void SetUp() override
    {
        ScreenTest::SetUp();
        qputenv("VNMRUVEL_DRIVE_C", driveC.path().toLocal8Bit());
        ASSERT_TRUE(QDir(driveC.path()).mkpath(QStringLiteral("Integracion")));
        FOld = TShellLauncher::SetLauncher(TShellLauncher::Launcher{
            [this](const QUrl& url) { opened << url.toLocalFile(); return true; },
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
    ASSERT_EQ(815, dm->QryNmRuvelCAS_CONT->AsInteger());
    form->SpdBttnDocumentosClick(form);
    const QString expected = driveC.filePath(QStringLiteral("Integracion/Soporte_815.pdf"));
    EXPECT_EQ(expected, dm->gStRutaArchivo);
    EXPECT_EQ(dm->QryGnWebseRUT_CONT->AsString(), dm->gStWebse);
    QFile stored(expected);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(form->ByteDyArray, stored.readAll());
    EXPECT_TRUE(form->ByteDyArray.startsWith("%PDF"));
    EXPECT_EQ(QStringList{expected}, opened);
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
    Exec(QStringLiteral("UPDATE GN_WEBSE SET WES_URLU = NULL, RUT_CONT = ?"), {empty.path()});
    Load();
    const QString before = dm->gStRutaArchivo;
    EXPECT_FALSE(Application->Dispatch([&] { form->SpdBttnDocumentosClick(form); }));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(QStringLiteral("No hay archivos adjuntos para esta persona."), shown.last());
    EXPECT_EQ(before, dm->gStRutaArchivo);
    EXPECT_EQ(QString(), dm->DocumentoVisto.Ruta);
    EXPECT_EQ(empty.path(), dm->gStWebse);
    EXPECT_TRUE(QDir(driveC.filePath(QStringLiteral("Integracion"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ScreenDocument, CompanyChangeAsksForTheLinksAndRegistersBothLabels)
{
    Load();
    const std::vector<SqlTraceLine> lines = trace.Lines();
    int calls = 0;
    for (const SqlTraceLine& l : lines)
        if (l.Method == QLatin1String("BuscarPathProgramaArreglo")) ++calls;
    EXPECT_EQ(1, calls);
    ASSERT_EQ((QList<QLabel*>{form->Label9, form->Label10}), form->VInfoAyuda1->Etiquetas());
    EXPECT_EQ(QStringLiteral("VBiEmple.vrlx"), form->VInfoAyuda1->LlaveEnlace(form->Label9));
    EXPECT_EQ(QStringLiteral("VNmContr.vrlx"), form->VInfoAyuda1->LlaveEnlace(form->Label10));
}

}  // namespace
