// A change of company chosen in the company selection: the records, the company's UVR parameters
// and its data are reopened for it, in that order; the document-service settings are not.

#include "ScreenFixture.h"

namespace {

class ScreenCompany : public ScreenTest { };

const QStringList kProviders = {"DtsPNmRuvel", "DtsPNmPauvr", "DtsGnEmpre", "DtsPGnWebse", "DtsPGnUsuari"};

TEST_F(ScreenCompany, ChoosingACompanyReopensItsRecordsParametersAndDataButNotTheDocumentSettings)
{
    MarkTrace();
    form->cmbEmpresa->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->cmbEmpresa, Qt::Key_Down);

    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(2, int(Application->Tag));
    EXPECT_EQ((QStringList {"DtsPNmRuvel P_COD_EMPR=Integer:2", "DtsPNmPauvr P_COD_EMPR=Integer:2",
                            "DtsGnEmpre PSM_COD_EMPR=Smallint:2"}),
              OpensSinceMark(kProviders));
    EXPECT_EQ(2, dm->QryNmRuvel->RecordCount());
    EXPECT_EQ(2, form->DBGFrm->Model()->rowCount());
    EXPECT_EQ(QStringLiteral("DEMODOS"), dm->QryGnEmpreINI_EMPR->AsString().trimmed());
    EXPECT_TRUE(dm->QryNmPauvr->Active());
    EXPECT_TRUE(dm->QryNmPauvr->IsEmpty());

    // The new record's rate comes from the parameters just read: company 2 has none.
    EXPECT_FALSE(form->VNvgdrFrm->BtnClick(nbInsert));
    EXPECT_EQ(QStringList {"No existe Tasa % Empresa en Parámetros UVR"}, shown);
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());

    // Back to company 1: its rate again.
    shown.clear();
    MarkTrace();
    QTest::keyClick(form->cmbEmpresa, Qt::Key_Up);
    EXPECT_EQ(1, int(Application->Tag));
    EXPECT_EQ((QStringList {"DtsPNmRuvel P_COD_EMPR=Integer:1", "DtsPNmPauvr P_COD_EMPR=Integer:1",
                            "DtsGnEmpre PSM_COD_EMPR=Smallint:1"}),
              OpensSinceMark(kProviders));
    Insert();
    EXPECT_EQ(4.5, dm->QryNmRuvelTAS_EMPR->AsFloat());
    EXPECT_EQ(QStringLiteral("4.5"), form->DBETasaEmpr->Text());
    EXPECT_EQ(QStringList(), shown);
}

// The "Nombre Empresa" cell of every row, the current one included, on opening and after a
// company change (the company data is read after the records).
QStringList CompanyColumn(TFrmNmRuvel* form)
{
    QAbstractItemModel* model = form->DBGFrm->Model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Nombre Empresa")) column = c;
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row) cells << model->index(row, column).data().toString();
    return cells;
}

TEST_F(ScreenCompany, TheCompanyNameOfTheCurrentRowIsFilledOnOpeningAndAfterAChange)
{
    EXPECT_EQ((QStringList {"DEMOUNO", "DEMOUNO", "DEMOUNO"}), CompanyColumn(form));
    EXPECT_EQ(QStringLiteral("DEMOUNO"), dm->QryNmRuvelDtfNmbEmpresa->AsString());
    form->cmbEmpresa->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->cmbEmpresa, Qt::Key_Down);
    EXPECT_EQ((QStringList {"DEMODOS", "DEMODOS"}), CompanyColumn(form));
    EXPECT_EQ(QStringLiteral("DEMODOS"), dm->QryNmRuvelDtfNmbEmpresa->AsString());
}

// The company a record belongs to cannot change under it: a pending edit is written first, and a
// refused one keeps the company.
TEST_F(ScreenCompany, AnEditThatCannotBeWrittenKeepsTheCompany)
{
    Insert();  // VAL_SUBS empty: the post is refused
    MarkTrace();
    form->cmbEmpresa->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->cmbEmpresa, Qt::Key_Down);
    EXPECT_EQ(1, int(Application->Tag));
    EXPECT_EQ(0, form->cmbEmpresa->ItemIndex());
    ASSERT_EQ(1, shown.size());
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringList(), OpensSinceMark(kProviders));
}

}  // namespace
