// The data module as its creation leaves it: every dataset with its provider, statement,
// parameters and filter, the payment record's fields, the state list, and what the creation
// attaches; LLenarCds.

#include "PaymentsFixture.h"

#include "platform/data/TFieldType.h"

namespace {

// One field as text: name|kind|type|size|key|required|label|money|format.
QString Describe(const TField* f)
{
    // Any kind other than data and calculated is written as lookup.
    const char* kind = f->FieldKind() == fkData ? "data" : f->FieldKind() == fkCalculated ? "calc" : "lookup";
    // COD_EMPR, for example, becomes "COD_EMPR|data|Smallint|0|key|req|Código Empresa||", with
    // nothing between the bars where a property is unset. Labels such as "Tasa %" contain a
    // percent sign, so they go in with the last call, which fills all its places in one pass and
    // does not search the inserted text for further markers.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(f->FieldName(), QLatin1String(kind), QLatin1String(FieldTypeName(f->DataType())))
        .arg(f->Size())
        .arg((f->ProviderFlags() & pfInKey) ? QStringLiteral("key") : QString(),
             f->Required() ? QStringLiteral("req") : QString(), f->DisplayLabel(),
             f->Currency() ? QStringLiteral("money") : QString(), f->DisplayFormat());
}

// Keeps the dataset's field order, so comparing the lists also checks the order of the fields.
QStringList DescribeAll(const TDataSet* ds)
{
    QStringList out;
    for (const TField* f : ds->Fields()) out << Describe(f);
    return out;
}

class PaymentsLayout : public PaymentsFixture { };

// The order matters as much as the contents: 22 stored columns, then the company lookup, then five
// calculated fields. A column added to the record has to be added here at its place, and to the
// member list below as well.
TEST_F(PaymentsLayout, PaymentRecordHasTheColumnsInTableOrderThenTheLookupAndCalculatedFields)
{
    // The six key columns are all required, and EST_SOLI is required without being part of the
    // key. A field without a label of its own shows its name. Amounts are marked as money through
    // Currency, except DtfNmbValMonto, which has a display format instead.
    const QStringList expected = {
        "ACT_USUA|data|String|8|||ACT_USUA||",
        "ACT_HORA|data|DateTime|0|||ACT_HORA||",
        "ACT_ESTA|data|FixedChar|1|||ACT_ESTA||",
        "COD_EMPR|data|Smallint|0|key|req|Código Empresa||",
        "COD_EMPL|data|Float|0|key|req|Identificación||",
        "NRO_CONT|data|String|12|key|req|No. Contrato||",
        "RMT_SOUV|data|Integer|0|key|req|Registro||",
        "MES_PAGO|data|Smallint|0|key|req|Mes Pago||",
        "ANO_PAGO|data|Smallint|0|key|req|Año Pago||",
        "VAL_CUOT|data|Float|0|||Valor Cuota|money|",
        "VAL_SUBS|data|Float|0|||Valor Subsidio|money|",
        "TAS_PORC|data|Float|0|||Tasa %||",
        "TAS_EMPR|data|Float|0|||Tasa % Empresa||",
        "FEC_PAGO|data|DateTime|0|||Fecha Pago||",
        "RMT_RUVE|data|Integer|0|||Reg. Pago||",
        "CAS_CONT|data|Integer|0|||Caso||",
        "FEC_SOLI|data|DateTime|0|||Fecha Solicitud||",
        "EST_SOLI|data|FixedChar|1||req|Estado Solicitud||",
        "INT_PAGA|data|Float|0|||Intereses Pagados Banco|money|",
        "INT_ETVD|data|Float|0|||Interés TVD|money|",
        "SAL_NUEV|data|Float|0|||Saldo Nuevo|money|",
        "SAL_ANTE|data|Float|0|||Saldo Anterior|money|",
        "DtfNmbEmpresa|lookup|String|10|||Empresa||",
        "DtfNmbEmpleado|calc|String|50|||Empleado||",
        "DtfNmbValMonto|calc|Float|0|||Valor Monto||$ #,##0.00",
        "DtfCodInte|calc|String|10|||Codigo Interno||",
        "DtfNroRadicado|calc|String|50|||Nro Radicado||",
        "DtfIndCont|calc|String|1|||Contigencia||",
    };
    EXPECT_EQ(expected, DescribeAll(dm->QryNmRuvel));

    // The members are the fields of the same names.
    const std::vector<TField*> members = {
        dm->QryNmRuvelACT_USUA,       dm->QryNmRuvelACT_HORA,      dm->QryNmRuvelACT_ESTA,
        dm->QryNmRuvelCOD_EMPR,       dm->QryNmRuvelCOD_EMPL,      dm->QryNmRuvelNRO_CONT,
        dm->QryNmRuvelRMT_SOUV,       dm->QryNmRuvelMES_PAGO,      dm->QryNmRuvelANO_PAGO,
        dm->QryNmRuvelVAL_CUOT,       dm->QryNmRuvelVAL_SUBS,      dm->QryNmRuvelTAS_PORC,
        dm->QryNmRuvelTAS_EMPR,       dm->QryNmRuvelFEC_PAGO,      dm->QryNmRuvelRMT_RUVE,
        dm->QryNmRuvelCAS_CONT,       dm->QryNmRuvelFEC_SOLI,      dm->QryNmRuvelEST_SOLI,
        dm->QryNmRuvelINT_PAGA,       dm->QryNmRuvelINT_ETVD,      dm->QryNmRuvelSAL_NUEV,
        dm->QryNmRuvelSAL_ANTE,       dm->QryNmRuvelDtfNmbEmpresa, dm->QryNmRuvelDtfNmbEmpleado,
        dm->QryNmRuvelDtfNmbValMonto, dm->QryNmRuvelDtfCodInte,    dm->QryNmRuvelDtfNroRadicado,
        dm->QryNmRuvelDtfIndCont};
    // Pointers are compared, not names, so a member that points to another field, or to none,
    // fails even when the dataset itself is complete.
    EXPECT_EQ(dm->QryNmRuvel->Fields(), members);
}

// The key is described twice, by the index and by the key flags of the fields, and the two must
// agree. Changing one without the other fails the last check.
TEST_F(PaymentsLayout, TheStoredKeyIndexIsPrimaryUniqueOverTheSixKeyColumnsInOrder)
{
    // Stops here if there is no index or a second one.
    ASSERT_EQ(1, dm->QryNmRuvel->IndexDefs().Count());
    const TIndexDef* key = dm->QryNmRuvel->IndexDefs().Find(QStringLiteral("QryNmRuvelKey"));
    // An assertion, since the lines below read through the pointer.
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(QStringLiteral("QryNmRuvelKey"), key->Name);
    EXPECT_EQ(QStringLiteral("COD_EMPR;COD_EMPL;NRO_CONT;RMT_SOUV;MES_PAGO;ANO_PAGO"), key->Fields);
    EXPECT_EQ((TIndexOptions {ixPrimary, ixUnique}), key->Options);
    // The index covers exactly the fields that the provider's updates use as the key, in their order.
    QStringList inKey;
    for (const TField* f : dm->QryNmRuvel->Fields())
        if (f->ProviderFlags() & pfInKey) inKey << f->FieldName();
    // Lists are compared, so the same six columns in another order would fail.
    EXPECT_EQ(inKey, key->FieldList());
}

TEST_F(PaymentsLayout, CompanyNameIsLookedUpInTheCompanyData)
{
    const TField* f = dm->QryNmRuvelDtfNmbEmpresa;
    // The cast gives both sides the type TDataSet*, which the comparison needs; the dataset must
    // be the module's own QryGnEmpre and not just one with equal data.
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryGnEmpre), f->LookupDataSet());
    EXPECT_EQ(QStringLiteral("COD_EMPR"), f->KeyFields());
    EXPECT_EQ(QStringLiteral("COD_EMPR"), f->LookupKeyFields());
    EXPECT_EQ(QStringLiteral("INI_EMPR"), f->LookupResultField());

    AddPayment();
    OpenAsTheScreenDoes();
    // INI_EMPR is a fixed-width field of 10 characters, so its value may come padded with blanks,
    // EMP1 followed by six of them; trimming makes the comparison independent of that.
    EXPECT_EQ(QStringLiteral("EMP1"), dm->QryNmRuvelDtfNmbEmpresa->AsString().trimmed());
}

// What one dataset of the module must look like. The dataset is given as a pointer to a member, so
// the table can be built before any data module exists, and the test applies it to the module it
// creates.
struct DataSetCase {
    const char* name;
    SClientDataSet* TDtmNmRuvel::*dataSet;
    const char* provider;
    const char* commandText;  // as sent, with its line break; "" for the provider's own
    // In the order in which the dataset lists them, which for the statements given here is the
    // order of their appearance in the text.
    QStringList params;
    const char* filter;  // switched on when not empty
    QStringList fields;
};

void PrintTo(const DataSetCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsDataSets : public PaymentsFixture, public ::testing::WithParamInterface<DataSetCase> { };

TEST_P(PaymentsDataSets, HaveTheirProviderStatementParametersFilterAndFields)
{
    const DataSetCase& c = GetParam();
    // As the data module's creation leaves it: the fixture's window has worked on dm already.
    TDtmNmRuvel fresh(nullptr);
    // Picks this case's dataset out of the new module.
    SClientDataSet* ds = fresh.*c.dataSet;
    EXPECT_EQ(QString::fromLatin1(c.name), ds->Name());
    EXPECT_EQ(QString::fromLatin1(c.provider), ds->ProviderName());
    // The text must match to the character, including the final line break and any run of blanks.
    EXPECT_EQ(QString::fromUtf8(c.commandText), ds->CommandText());
    QStringList params;
    for (const TParam& p : ds->Params()) params << p.Name;
    EXPECT_EQ(c.params, params);
    EXPECT_EQ(QString::fromLatin1(c.filter), ds->Filter());
    // A filter text has no effect until Filtered is on, so the two must go together: on exactly
    // when the case gives a text.
    EXPECT_EQ(*c.filter != 0, ds->Filtered());
    QStringList fields;
    for (const TField* f : ds->Fields()) fields << f->FieldName();
    EXPECT_EQ(c.fields, fields);
    EXPECT_EQ(QStringLiteral("FrmNmRuvel.DCOMCnction"), ds->RemoteServerName());
    // Although the module was created without an owner, its datasets must be tied to the
    // connection of the open FrmNmRuvel window, as the name above says.
    EXPECT_EQ(static_cast<SDCOMConnection*>(FrmNmRuvel->DCOMCnction), ds->RemoteServer());
    EXPECT_FALSE(ds->Active());  // the creation opens nothing
}

// One entry for each dataset read through a provider; CdsEstado is filled locally and has its own
// test. An empty statement leaves the choice to the provider, yet the parameters and fields are
// still declared. QryTemporal declares neither. Only the payment, employee and request datasets
// filter out company 0.
INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsDataSets,
    ::testing::Values(
        DataSetCase {"QryNmRuvel",
                     &TDtmNmRuvel::QryNmRuvel,
                     "DtsPNmRuvel",
                     "SELECT * FROM NM_RUVEL\n",
                     {},
                     "COD_EMPR > 0",
                     {"ACT_USUA",       "ACT_HORA",   "ACT_ESTA",       "COD_EMPR",  "COD_EMPL",      "NRO_CONT",
                      "RMT_SOUV",       "MES_PAGO",   "ANO_PAGO",       "VAL_CUOT",  "VAL_SUBS",      "TAS_PORC",
                      "TAS_EMPR",       "FEC_PAGO",   "RMT_RUVE",       "CAS_CONT",  "FEC_SOLI",      "EST_SOLI",
                      "INT_PAGA",       "INT_ETVD",   "SAL_NUEV",       "SAL_ANTE",  "DtfNmbEmpresa", "DtfNmbEmpleado",
                      "DtfNmbValMonto", "DtfCodInte", "DtfNroRadicado", "DtfIndCont"}},
        DataSetCase {"QryNmEmple",
                     &TDtmNmRuvel::QryNmEmple,
                     "DtsPNmEmple",
                     "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A "
                     "INNER JOIN BI_EMPLE B ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND A.NRO_CONT = "
                     ":P_NRO_CONT AND A.COD_EMPR = :P_COD_EMPR\n",
                     {"P_COD_EMPL", "P_NRO_CONT", "P_COD_EMPR"},
                     "COD_EMPR > 0",
                     {"COD_EMPR", "COD_EMPL", "NRO_CONT", "APE_EMPL", "NOM_EMPL", "COD_INTE"}},
        DataSetCase {"QryNmSouvr",
                     &TDtmNmRuvel::QryNmSouvr,
                     "DtsPNmSouvr",
                     "SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR "
                     "AND RMT_SOUV = :P_RMT_SOUV\n",
                     {"P_COD_EMPL", "P_COD_EMPR", "P_RMT_SOUV"},
                     "COD_EMPR > 0",
                     {"MON_CRED", "COD_EMPR"}},
        DataSetCase {"QryNmPauvr",
                     &TDtmNmRuvel::QryNmPauvr,
                     "DtsPNmPauvr",
                     "SELECT TAS_EMPR, COD_CONC FROM NM_PAUVR WHERE COD_EMPR = :P_COD_EMPR\n",
                     {"P_COD_EMPR"},
                     "",
                     {"TAS_EMPR", "COD_CONC"}},
        DataSetCase {"QryNmContr",
                     &TDtmNmRuvel::QryNmContr,
                     "DtsPNmContr",
                     "SELECT COD_CCOS FROM NM_CONTR WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL AND "
                     "NRO_CONT = :P_NRO_CONT\n",
                     {"P_COD_EMPR", "P_COD_EMPL", "P_NRO_CONT"},
                     "",
                     {"COD_CCOS"}},
        DataSetCase {"QryRmtRuvel",
                     &TDtmNmRuvel::QryRmtRuvel,
                     "DtsPRmtRuvel",
                     "SELECT MAX(RMT_RUVE) MAXIMO       FROM NM_RUVEL WHERE COD_EMPR = :P_COD_EMPR\n",
                     {"P_COD_EMPR"},
                     "",
                     {"MAXIMO"}},
        DataSetCase {"QryGnEmpre",
                     &TDtmNmRuvel::QryGnEmpre,
                     "DtsGnEmpre",
                     "",
                     {"PSM_COD_EMPR"},
                     "",
                     {"COD_EMPR", "INI_EMPR", "NOM_EMPR", "NIT_EMPR", "BMP_REPO", "PAI_EMPR"}},
        DataSetCase {
            "QryGnWebse", &TDtmNmRuvel::QryGnWebse, "DtsPGnWebse", "", {"P_COD_EMPR"}, "", {"WES_URLU", "RUT_CONT"}},
        DataSetCase {"QryWfNhtar",
                     &TDtmNmRuvel::QryWfNhtar,
                     "DtsPWfNhtar",
                     "",
                     {"P_CAS_CONT"},
                     "",
                     {"CAS_CONT", "COD_RESP", "COD_FLUJ"}},
        DataSetCase {
            "QryGnUsuar", &TDtmNmRuvel::QryGnUsuar, "DtsPGnUsuari", "", {"P_COD_USUA"}, "", {"COD_EMPL", "USU_WIND"}},
        DataSetCase {"QryGnInfno",
                     &TDtmNmRuvel::QryGnInfno,
                     "DtsPGnInfno",
                     "",
                     {"P_COD_EMPR", "P_COD_PROG", "P_TIP_MAIL"},
                     "",
                     {"ASU_NTOM", "CUE_RPOM"}},
        DataSetCase {"QryTemporal", &TDtmNmRuvel::QryTemporal, "DtsPTemporal", "", {}, "", {}}),
    [](const ::testing::TestParamInfo<DataSetCase>& info) { return std::string(info.param.name); });

// These datasets carry no statement that the types could be seen from, so the declared type of
// each parameter is checked. It agrees with the columns of the same name: Smallint for company
// codes and Integer for CAS_CONT.
TEST_F(PaymentsLayout, ProvidersOwnStatementsGetTheirParametersTyped)
{
    EXPECT_EQ(ftSmallint, dm->QryGnEmpre->ParamByName("PSM_COD_EMPR").DataType);
    EXPECT_EQ(ftSmallint, dm->QryGnWebse->ParamByName("P_COD_EMPR").DataType);
    EXPECT_EQ(ftInteger, dm->QryWfNhtar->ParamByName("P_CAS_CONT").DataType);
    EXPECT_EQ(ftString, dm->QryGnUsuar->ParamByName("P_COD_USUA").DataType);
    EXPECT_EQ(ftSmallint, dm->QryGnInfno->ParamByName("P_COD_EMPR").DataType);
    EXPECT_EQ(ftString, dm->QryGnInfno->ParamByName("P_TIP_MAIL").DataType);
}

TEST_F(PaymentsLayout, OtherFieldsHaveTheSizesAndFormatsTheirReadersExpect)
{
    // As the data module's creation leaves them, before a dataset was opened.
    TDtmNmRuvel fresh(nullptr);
    // Hides the fixture's dm on purpose, so that every line below reads the new module and not the
    // one the window has worked on.
    TDtmNmRuvel* dm = &fresh;
    // None of these fields is marked as key or required, and the labels are just the names. The
    // sizes are the declared text widths; numbers have 0.
    EXPECT_EQ(QStringList({"COD_EMPR|data|Smallint|0|||COD_EMPR||", "COD_EMPL|data|Float|0|||COD_EMPL||",
                           "NRO_CONT|data|String|12|||NRO_CONT||", "APE_EMPL|data|String|25|||APE_EMPL||",
                           "NOM_EMPL|data|String|25|||NOM_EMPL||", "COD_INTE|data|String|10|||COD_INTE||"}),
              DescribeAll(dm->QryNmEmple));
    // The credit has the same display format as DtfNmbValMonto in the payment record, so the
    // amount looks alike in both.
    EXPECT_EQ(QStringList({"MON_CRED|data|Float|0|||MON_CRED||$ #,##0.00", "COD_EMPR|data|Smallint|0|||COD_EMPR||"}),
              DescribeAll(dm->QryNmSouvr));
    EXPECT_EQ(QStringList({"COD_EMPR|data|Smallint|0|||COD_EMPR||", "INI_EMPR|data|FixedChar|10|||INI_EMPR||",
                           "NOM_EMPR|data|FixedChar|80|||NOM_EMPR||", "NIT_EMPR|data|Float|0|||NIT_EMPR||",
                           "BMP_REPO|data|Graphic|0|||BMP_REPO||", "PAI_EMPR|data|String|3|||PAI_EMPR||"}),
              DescribeAll(dm->QryGnEmpre));
    EXPECT_EQ(QStringList({"WES_URLU|data|String|100|||WES_URLU||", "RUT_CONT|data|String|255|||RUT_CONT||"}),
              DescribeAll(dm->QryGnWebse));
    // A memo has no declared width, hence the 0, while the subject stops at 255 characters.
    EXPECT_EQ(QStringList({"ASU_NTOM|data|String|255|||ASU_NTOM||", "CUE_RPOM|data|Memo|0|||CUE_RPOM||"}),
              DescribeAll(dm->QryGnInfno));
    EXPECT_EQ(QStringList({"CAS_CONT|data|Integer|0|||CAS_CONT||", "COD_RESP|data|Float|0|||COD_RESP||",
                           "COD_FLUJ|data|Smallint|0|||COD_FLUJ||"}),
              DescribeAll(dm->QryWfNhtar));
    EXPECT_EQ(QStringList({"COD_EMPL|data|Float|0|||COD_EMPL||", "USU_WIND|data|String|30|||USU_WIND||"}),
              DescribeAll(dm->QryGnUsuar));
}

// The codes are the values that EST_SOLI takes: P, A, N and I. A new state has to be added here,
// and it changes the counts that the LLenarCds tests expect.
TEST_F(PaymentsLayout, StateListHoldsTheFourStatesInOrderAndIsPresentedByItsDataSource)
{
    EXPECT_EQ(QStringList({"COD_ESTA|data|String|1|||COD_ESTA||", "NOM_ESTA|data|String|60|||NOM_ESTA||"}),
              DescribeAll(dm->CdsEstado));
    // The test opens nothing itself: the list must already be open and filled. On a closed dataset
    // the loop below could not read a row.
    ASSERT_TRUE(dm->CdsEstado->Active());
    QStringList rows;
    // The field members show the current row, so the cursor is moved through the whole list and
    // each row is read in turn.
    for (dm->CdsEstado->First(); !dm->CdsEstado->Eof(); dm->CdsEstado->Next())
        rows << dm->CdsEstadoCOD_ESTA->AsString() + u' ' + dm->CdsEstadoNOM_ESTA->AsString();
    EXPECT_EQ(QStringList({"P Pendiente", "A Aprobado", "N Rechazado", "I Inactivo"}), rows);
    // A control bound to DtsEstado must see this very list.
    EXPECT_EQ(static_cast<TDataSet*>(dm->CdsEstado), dm->DtsEstado->DataSet());
}

TEST_F(PaymentsLayout, CreationAttachesTheScrollAndPostReactionsAndSendsNothing)
{
    // A data module of its own: the fixture's window has sent its statements already.
    MarkTrace();
    TDtmNmRuvel fresh(nullptr);
    TDtmNmRuvel* dm = &fresh;
    // An unassigned handler converts to false, so this checks only that something is attached; the
    // editing tests check what the handlers do.
    EXPECT_TRUE(bool(dm->QryNmRuvel->AfterScroll));
    EXPECT_TRUE(bool(dm->QryNmRuvel->AfterPost));
    // A braced list needs elements of one type, so a handler of another type cannot simply be
    // added to it.
    for (auto handler : {dm->QryNmRuvel->OnNewRecord, dm->QryNmRuvel->BeforeEdit, dm->QryNmRuvel->AfterEdit,
                         dm->QryNmRuvel->BeforePost, dm->QryNmRuvel->OnCalcFields})
        EXPECT_TRUE(bool(handler));
    // Both balance fields need the reaction, because the rule between them can be broken by
    // changing either.
    EXPECT_TRUE(bool(dm->QryNmRuvelSAL_ANTE->OnChange));
    EXPECT_TRUE(bool(dm->QryNmRuvelSAL_NUEV->OnChange));
    // The trace was marked before the module was created, so a single statement sent by its
    // construction would be counted here.
    EXPECT_EQ(0u, TraceSinceMark().size());
    // The five texts start out empty, so nothing is carried over from an earlier module.
    for (auto* f : {&dm->gStRutaArchivo, &dm->gStWebse, &dm->gStPass, &dm->gStAsunto, &dm->gStMensaje})
        EXPECT_EQ(QString(), *f);
}

TEST_F(PaymentsLayout, OpeningSendsTheStatementWithItsLineBreak)
{
    AddPayment();
    // The data module's own statement; the fixture's window has added its company condition to dm's.
    TDtmNmRuvel fresh(nullptr);
    // Marked after the creation and just before Open, so the first line that follows belongs to
    // the opening.
    MarkTrace();
    fresh.QryNmRuvel->Open();
    const std::vector<SqlTraceLine> lines = TraceSinceMark();
    // An assertion, because front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // Only the first line is checked, as the reaction to scrolling may send further statements
    // after it.
    EXPECT_EQ(QStringLiteral("DtsPNmRuvel"), lines.front().Provider);
    EXPECT_EQ(QStringLiteral("SELECT * FROM NM_RUVEL\n"), lines.front().Sql);
    EXPECT_TRUE(lines.front().Params.empty());
}

TEST_F(PaymentsLayout, FilterHidesRecordsOfCompanyZero)
{
    // Both payments are stored, but the filter COD_EMPR > 0 drops this one, and RecordCount counts
    // only the rows that pass.
    AddPayment({{"COD_EMPR", 0}, {"RMT_SOUV", 1}});
    AddPayment({{"RMT_SOUV", 2}});
    OpenAsTheScreenDoes();
    EXPECT_EQ(1, dm->QryNmRuvel->RecordCount());
    EXPECT_EQ(2, dm->QryNmRuvelRMT_SOUV->AsInteger());
}

// ---- LLenarCds

TEST_F(PaymentsLayout, LLenarCdsAppendsOneRecordWithTheValuesInFieldOrder)
{
    // The values go by position: X to COD_ESTA, the first field, and Otro to NOM_ESTA, the second.
    dm->LLenarCds(dm->CdsEstado, {Variant("X"), Variant("Otro")});
    // The four states plus the new one. Browse state below shows that the record was posted and
    // not left open.
    EXPECT_EQ(5, dm->CdsEstado->RecordCount());
    EXPECT_EQ(dsBrowse, dm->CdsEstado->State());
    // Moves to the appended row whatever position LLenarCds leaves the cursor at.
    dm->CdsEstado->Last();
    EXPECT_EQ(QStringLiteral("X"), dm->CdsEstadoCOD_ESTA->AsString());
    EXPECT_EQ(QStringLiteral("Otro"), dm->CdsEstadoNOM_ESTA->AsString());
}

// The values are passed as one record; their number is what differs from case to case.
struct CountCase {
    const char* name;
    std::vector<Variant> values;
};
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsLLenarCdsCount : public PaymentsFixture, public ::testing::WithParamInterface<CountCase> { };

// The number of values is compared with the number of fields, and a mismatch is refused with no
// record added and none left open, so the caller can go on using the list.
TEST_P(PaymentsLLenarCdsCount, RefusesAListThatDoesNotMatchTheFields)
{
    const QString shown = Run([&] { dm->LLenarCds(dm->CdsEstado, GetParam().values); });
    // The message names the dataset, the number it needs and the number it got: for three values
    // it ends in "no 3".
    EXPECT_EQ(QStringLiteral("LLenarCds: CdsEstado recibe 2 valores por registro, no %1").arg(GetParam().values.size()),
              shown);
    EXPECT_EQ(4, dm->CdsEstado->RecordCount());
    EXPECT_EQ(dsBrowse, dm->CdsEstado->State());
}

// CdsEstado has two fields, so the cases take no value at all, one too few and one too many.
INSTANTIATE_TEST_SUITE_P(Payments, PaymentsLLenarCdsCount,
                         ::testing::Values(CountCase {"None", {}}, CountCase {"One", {Variant("X")}},
                                           CountCase {"Three", {Variant("X"), Variant("Otro"), Variant("Z")}}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The number of values is right here, so the failure comes from converting one of them, and the
// record already begun has to be given up.
TEST_F(PaymentsLayout, LLenarCdsLeavesNothingBehindWhenAValueDoesNotFit)
{
    TClientDataSet local(QStringLiteral("CdsLocal"));
    // The fields are created before CreateDataSet, which builds the record from them; their order
    // decides which value goes where.
    new TStringField(&local, QStringLiteral("COD_ESTA"), 1);
    new TIntegerField(&local, QStringLiteral("NRO_ORDE"));
    local.CreateDataSet();
    // "P" fits the text field, but "uno" cannot become an integer, so the second value is the one
    // that fails.
    const QString shown = Run([&] { dm->LLenarCds(&local, {Variant("P"), Variant("uno")}); });
    // Only the presence of a message is checked, as its wording is not part of this test.
    EXPECT_FALSE(shown.isEmpty());
    // No half-filled record may stay behind, and the state below must be browse again rather than
    // insert.
    EXPECT_EQ(0, local.RecordCount());
    EXPECT_EQ(dsBrowse, local.State());
}

}  // namespace
