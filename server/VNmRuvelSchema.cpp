/*
 * Keeps the module's table definitions as compact text and turns them once into the catalog that
 * lookups and schema creation share. TableTexts holds the raw text, BuildCatalog converts it
 * through SchemaTableOf and adds the two secondary indexes, and SchemaTables keeps the result
 * until the process ends. FindSchemaTable, SchemaDdl and CreateSchema work from that one catalog,
 * so a column added to the text reaches them all. The order of the text list carries over to the
 * catalog.
 */
#include "server/VNmRuvelSchema.h"

#include <QHash>

namespace {

// One table as written in the DDL: "NAME TYPE [NOT NULL] [PICTURE]" per column (SchemaTableOf).
struct TTableText {
    const char* Name;
    // These point to string literals, which live as long as the program, so copying the struct
    // leaves no pointer dangling.
    std::vector<const char*> Columns;
    // Column names of the key, in key order. An empty list means no primary key, as for NM_NOVED
    // and WF_NHTAR. Each name must match a column in Columns, and every key column in the list
    // below is declared NOT NULL.
    std::vector<const char*> PrimaryKey;
};

const std::vector<TTableText>& TableTexts()
{
    // COD_EMPL is DOUBLE PRECISION and NRO_CONT is VARCHAR(12) in each table that has them. The
    // server's statements join and filter on these columns, so a type changed in one table has to
    // change in the others too.
    static const std::vector<TTableText> tables = {
        {"GN_EMPRE",
         {"COD_EMPR SMALLINT NOT NULL", "INI_EMPR CHAR(10)", "NOM_EMPR CHAR(80)", "NIT_EMPR DOUBLE PRECISION",
          "BMP_REPO BLOB PICTURE", "PAI_EMPR VARCHAR(3)"},
         {"COD_EMPR"}},
        {"GN_WEBSE", {"COD_EMPR SMALLINT NOT NULL", "WES_URLU VARCHAR(100)", "RUT_CONT VARCHAR(255)"}, {"COD_EMPR"}},
        {"GN_USUAR",
         {"COD_USUA VARCHAR(30) NOT NULL", "NOM_USUA VARCHAR(80)", "USU_MBOX VARCHAR(100)", "PAS_MBOX VARCHAR(100)",
          "COD_EMPL DOUBLE PRECISION", "USU_WIND VARCHAR(30)", "TIP_USUA CHAR(1)"},
         {"COD_USUA"}},
        {"GN_PROGR", {"COD_PROG VARCHAR(20) NOT NULL", "NOM_PROG VARCHAR(80)", "RUT_PROG VARCHAR(255)"}, {"COD_PROG"}},
        {"GN_INFNO",
         {"COD_EMPR SMALLINT NOT NULL", "COD_PROG VARCHAR(20) NOT NULL", "TIP_MAIL VARCHAR(2) NOT NULL",
          "ASU_NTOM VARCHAR(255)", "CUE_RPOM TEXT", "COR_EMPL CHAR(1)"},
         {"COD_EMPR", "COD_PROG", "TIP_MAIL"}},
        {"GN_LOGFI",
         {"COD_EMPR SMALLINT NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL", "RMT_REGI INTEGER NOT NULL",
          "COD_PROG VARCHAR(20) NOT NULL", "LOG_IDFL VARCHAR(50)", "LOG_USCO CHAR(1)"},
         {"COD_EMPR", "COD_EMPL", "RMT_REGI", "COD_PROG"}},
        {"BI_EMPLE",
         {"COD_EMPR SMALLINT NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL", "APE_EMPL VARCHAR(25)",
          "NOM_EMPL VARCHAR(25)", "COD_INTE VARCHAR(10)", "BOX_MAIL VARCHAR(255)"},
         {"COD_EMPR", "COD_EMPL"}},
        {"NM_CONTR",
         {"COD_EMPR SMALLINT NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL", "NRO_CONT VARCHAR(12) NOT NULL",
          "COD_CCOS SMALLINT", "FEC_INGR TIMESTAMP"},
         {"COD_EMPR", "COD_EMPL", "NRO_CONT"}},
        {"NM_VARIG",
         {"COD_EMPR SMALLINT NOT NULL", "COD_VARI VARCHAR(20) NOT NULL", "NOM_VARI VARCHAR(255)"},
         {"COD_EMPR", "COD_VARI"}},
        {"NM_PAUVR",
         {"COD_EMPR SMALLINT NOT NULL", "TAS_EMPR DOUBLE PRECISION", "COD_CONC SMALLINT", "ACT_USUA VARCHAR(8)",
          "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)"},
         {"COD_EMPR"}},
        {"NM_SOUVR",
         {"COD_EMPR SMALLINT NOT NULL", "RMT_SOUV INTEGER NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL",
          "NRO_CONT VARCHAR(12) NOT NULL", "FEC_SOLI TIMESTAMP", "MON_CRED DOUBLE PRECISION", "EST_SOLI CHAR(1)",
          "ACT_USUA VARCHAR(8)", "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)"},
         {"COD_EMPR", "RMT_SOUV"}},
        {"NM_RUVEL",
         {"ACT_USUA VARCHAR(8)",
          "ACT_HORA TIMESTAMP",
          "ACT_ESTA CHAR(1)",
          "COD_EMPR SMALLINT NOT NULL",
          "COD_EMPL DOUBLE PRECISION NOT NULL",
          "NRO_CONT VARCHAR(12) NOT NULL",
          "RMT_SOUV INTEGER NOT NULL",
          "MES_PAGO SMALLINT NOT NULL",
          "ANO_PAGO SMALLINT NOT NULL",
          "VAL_CUOT DOUBLE PRECISION",
          "VAL_SUBS DOUBLE PRECISION",
          "TAS_PORC DOUBLE PRECISION",
          "TAS_EMPR DOUBLE PRECISION",
          "FEC_PAGO TIMESTAMP",
          "RMT_RUVE INTEGER",
          "CAS_CONT INTEGER",
          "FEC_SOLI TIMESTAMP",
          "EST_SOLI CHAR(1) NOT NULL",
          "INT_PAGA DOUBLE PRECISION",
          "INT_ETVD DOUBLE PRECISION",
          "SAL_NUEV DOUBLE PRECISION",
          "SAL_ANTE DOUBLE PRECISION"},
         {"COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_SOUV", "MES_PAGO", "ANO_PAGO"}},
        {"NM_NOVED",
         {"COD_EMPR SMALLINT NOT NULL",
          "RMT_NOVE INTEGER",
          "COD_EMPL DOUBLE PRECISION NOT NULL",
          "NRO_CONT VARCHAR(12) NOT NULL",
          "COD_CONC SMALLINT",
          "SEC_CONC INTEGER",
          "FEC_PAGO TIMESTAMP",
          "FEC_REAL TIMESTAMP",
          "TIP_NOVE CHAR(1)",
          "CAN_NOVE DOUBLE PRECISION",
          "VAL_CUOT DOUBLE PRECISION",
          "NUM_CUOT INTEGER",
          "VAL_TOTA DOUBLE PRECISION",
          "SAL_NOVE DOUBLE PRECISION",
          "FOR_VACA CHAR(1)",
          "FOR_PRI1 CHAR(1)",
          "FOR_PRI2 CHAR(1)",
          "FOR_CESA CHAR(1)",
          "COD_CCOS SMALLINT",
          "COD_TERC DOUBLE PRECISION",
          "ABR_APLI VARCHAR(4)",
          "SEC_APLI INTEGER",
          "OBS_ERVA VARCHAR(255)",
          "EST_NOVE CHAR(1)",
          "ACT_USUA VARCHAR(8)",
          "ACT_HORA TIMESTAMP",
          "ACT_ESTA CHAR(1)"},
         {}},
        // The workflow task of each case: who is responsible for it.
        {"WF_TAREA",
         {"COD_EMPR SMALLINT NOT NULL", "CAS_CONT INTEGER NOT NULL", "COD_FLUJ SMALLINT", "COD_PROC SMALLINT",
          "COD_RESP DOUBLE PRECISION", "COD_EMPL DOUBLE PRECISION", "NRO_CONT VARCHAR(12)", "COD_PROG VARCHAR(20)",
          "FEC_REGI TIMESTAMP"},
         {"CAS_CONT"}},
        // The notes button's notes: one per screen, key field, key value and user.
        {"GN_NOTAS",
         {"NOM_FORM VARCHAR(60) NOT NULL", "NOM_CAMP VARCHAR(30) NOT NULL", "VAL_CAMP VARCHAR(100) NOT NULL",
          "COD_USUA VARCHAR(30) NOT NULL", "TXT_NOTA TEXT", "ACT_HORA TIMESTAMP"},
         {"NOM_FORM", "NOM_CAMP", "VAL_CAMP", "COD_USUA"}},
        // The history of the cases' tasks: one row per decision, so no key.
        {"WF_NHTAR",
         {"ACT_USUA VARCHAR(8)", "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)", "COD_EMPR SMALLINT NOT NULL",
          "CAS_CONT INTEGER NOT NULL", "RMT_CONT INTEGER", "PAD_CONT INTEGER", "COD_FLUJ SMALLINT", "COD_PROC SMALLINT",
          "COD_RESP DOUBLE PRECISION", "COD_EMPL DOUBLE PRECISION", "NRO_CONT VARCHAR(12)", "FEC_REGI TIMESTAMP",
          "COD_ESTA SMALLINT"},
         {}},
    };
    return tables;
}

// Converts the texts first and adds the indexes afterwards, because the text format has no place
// for them. RMT_RUVE may be NULL, and both SQLite and PostgreSQL treat NULLs as distinct in a
// unique index, so several rows of one company without a number do not collide; two rows with the
// same number do.
std::vector<TSchemaTable> BuildCatalog()
{
    std::vector<TSchemaTable> out;
    for (const TTableText& t : TableTexts()) {
        QStringList columns, key;
        for (const char* c : t.Columns) columns << QString::fromLatin1(c);
        for (const char* k : t.PrimaryKey) key << QString::fromLatin1(k);
        // GN_PROGR, for example, arrives here as three column texts and the single key name
        // COD_PROG.
        out.push_back(SchemaTableOf(QString::fromLatin1(t.Name), columns, key));
    }
    // Payment numbers are unique per company; the numbering retries when two users meet here.
    for (TSchemaTable& t : out)
        if (t.Name == QLatin1String("NM_RUVEL"))
            t.Indexes.push_back({QStringLiteral("UQ_NM_RUVEL_RMT_RUVE"),
                                 true,
                                 {QStringLiteral("COD_EMPR"), QStringLiteral("RMT_RUVE")}});
        // The employee lookup of every record calculation joins on the identification alone.
        else if (t.Name == QLatin1String("BI_EMPLE"))
            t.Indexes.push_back({QStringLiteral("IX_BI_EMPLE_COD_EMPL"), false, {QStringLiteral("COD_EMPL")}});
    return out;
}

}  // namespace

const std::vector<TSchemaTable>& SchemaTables()
{
    // Built on the first call and constant from then on; FindSchemaTable relies on this, since it
    // keeps addresses of the elements.
    static const std::vector<TSchemaTable> catalog = BuildCatalog();
    return catalog;
}

// The result points into the static catalog: it stays valid until the program ends and the caller
// must not delete it.
const TSchemaTable* FindSchemaTable(const QString& name)
{
    // Filled once from the finished catalog. The stored pointers hold because the vector never
    // grows or moves after SchemaTables() has returned it.
    static const QHash<QString, const TSchemaTable*> byName = [] {
        QHash<QString, const TSchemaTable*> h;
        for (const TSchemaTable& t : SchemaTables()) h.insert(t.Name, &t);
        return h;
    }();
    // The keys are the catalog's upper-case names, so the argument is raised before the lookup.
    // PostgreSQL folds unquoted names to lower case, and gn_empre as reported by the server still
    // finds GN_EMPRE.
    return byName.value(name.toUpper(), nullptr);
}

// Hands the whole catalog to the overload that takes a table list; only the dialect is left to the
// caller.
QStringList SchemaDdl(TSqlDialect dialect)
{
    return SchemaDdl(SchemaTables(), dialect);
}

// Starts no transaction of its own. A caller that wants all tables or none opens one first, as the
// demo writer does.
void CreateSchema(QSqlDatabase& db)
{
    CreateSchema(db, SchemaTables());
}
