// The decision on a payment record with a case, driven as the user posts it: the refusals that
// come before anything is stored, the confirmation and the credential dialog answered by hooks,
// then, once the record and its novelty are stored, the upload to the folder document service,
// the mail that a real SMTP server receives, the mail log's bytes and the editor started on it,
// the two copies of the document removed, and the history statement as the server received it;
// after every failure, what is stored and which files were touched.

#include "PaymentsFixture.h"
#include "support/ForwardingAppServer.h"

#include "support/SmtpTestServer.h"
#include "support/WindowWatch.h"

#include "dialogs/UUsuario.h"
#include "mail/DCorreos.h"
#include "server/VNmRuvelServer.h"
#include "platform/components/THTTPrioClientObject.h"
#include "platform/suite/TFrmInfoP50.h"
#include "platform/system/TShellLauncher.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// A carriage return alone, without a line feed: the message about the refused history row has just
// this character between its two parts.
const QChar kCR(13);

// The deciding user ANA: responsible (555) of case 9001, Windows account, mailbox.
const QString kMailUser = QStringLiteral("rrhh@empresa.test");
const QString kMailPassword = QStringLiteral("Buzon-731");
const QString kWindowsAccount = QStringLiteral("ana.win");
// The letters outside ASCII have different bytes in UTF-8 and Latin-1. The searches for this
// password therefore encode it as the searched file is written: UTF-8 for the trace, Latin-1 for
// the mail log.
const QString kWindowsPassword = QStringLiteral("Clave-Ñandú-907");
const QString kEmployeeMail = QStringLiteral("ana.perez@empresa.test");

const QString kNoAutorizado = QStringLiteral("Usted no esta autorizado para aprobar esta solicitud.");
const QString kNoVisualizado = QStringLiteral("No ha Visualizado el archivo Por Favor Verifique...");
const QString kSinUsuarioWindows = QStringLiteral(
    "Usted no tiene asociado su usario de windows, por favor contactar al administrador del sistema.");
const QString kConfirmacion = QStringLiteral("Está seguro de realizar este proceso?");

// Holds a zero byte and a byte that is not valid UTF-8. QByteArrayLiteral takes its length from
// the literal, so the zero does not cut it short, and a copy that passed through text or a C
// string anywhere on the road would no longer be equal.
const QByteArray kDocument = QByteArrayLiteral("%PDF-1.4\n soporte del caso 9001 \x00\xff\n%%EOF\n");

// The history statement, its blanks spelled out.
QString Historico()
{
    // The expected statement is compared whole with the one received, so the runs of 23 and 10
    // blanks count as much as the column names. Building them by length keeps them countable.
    const QString b23(23, u' ');
    const QString b10(10, u' ');
    return QStringLiteral(" INSERT INTO WF_NHTAR (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR,") + b23
        + QStringLiteral("CAS_CONT, RMT_CONT, PAD_CONT, COD_FLUJ,") + b23
        + QStringLiteral("COD_PROC, COD_RESP, COD_EMPL, NRO_CONT,") + b23
        + QStringLiteral("FEC_REGI, COD_ESTA)  VALUES (:P_ACT_USUA, :P_ACT_HORA, :P_ACT_ESTA, :P_COD_EMPR,") + b10
        + QStringLiteral(":P_CAS_CONT, :P_RMT_CONT, :P_PAD_CONT, :P_COD_FLUJ,") + b10
        + QStringLiteral(":P_COD_PROC, :P_COD_RESP, :P_COD_EMPL, :P_NRO_CONT,") + b10
        + QStringLiteral(":P_FEC_REGI, :P_COD_ESTA) ");
}

QStringList Strings(const QJsonValue& value)
{
    // A value that is not an array converts to an empty one, so a missing key gives an empty list
    // and the comparison fails with a readable difference.
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list << item.toString();
    return list;
}

QStringList BodyLines(const QString& text)
{
    // Accepts both line ends, because the text may have passed through a mail parser. A closing
    // line break leaves one empty element, which is dropped: "a\r\nb\r\n" gives a and b, and an
    // empty body gives an empty list. Only one is dropped, so further blank lines at the end still
    // show.
    QStringList list = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
    return list;
}

QByteArray ReadAll(const QString& path)
{
    // The test follows links, so a log that is a link to a device also gives "<not a file>", as a
    // path that does not exist does. The other marker, "<missing>", is left for a regular file
    // that cannot be opened. Both differ from an empty file, which gives no bytes.
    if (!QFileInfo(path).isFile()) return QByteArray("<not a file>");  // a device would never end
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What the progress window shows each time it paints: process | employee | done | errors | ended | error.
QString ProgressText(TFrmInfoP50& form)
{
    // Six fields in a set order; tests split the line at the bar and pick by position, for example
    // index 3 for the errors and index 4 for the end mark. A new field belongs at the end, with
    // the count of six raised.
    return QStringList {form.LblProceso->text(),
                        form.LblEmpleado->text(),
                        QString::number(form.Terminados()),
                        QString::number(form.Errores()),
                        form.Finalizado() ? QStringLiteral("fin") : QStringLiteral("-"),
                        form.LblError->text()}
        .join(u'|');
}

// The application server with EjecutarSQL refusing the history statement with an error text (or,
// told so, failing the call itself); everything else reaches the real server.
class THistoryRefusingServer : public TForwardingAppServer {
public:
    // With raise false the statement is answered with code 1 and a text; with raise true the call
    // throws. The program meets these as two different failures, and the tests expect different
    // messages for them.
    explicit THistoryRefusingServer(std::shared_ptr<TAppServer> real, bool raise = false)
        : TForwardingAppServer(std::move(real)), FRaise(raise)
    {
    }

    int EjecutarSQL(Variant& statementAndValues, Variant& output, WideString& errorText) override
    {
        // The first element of the variant is the SQL text, and the history table's name in it
        // picks the statement out. The storing of the record and of its novelty goes on to the
        // real server, so a decision gets as far as its last step before it fails.
        if (statementAndValues[0].AsString().contains(QLatin1String("WF_NHTAR"))) {
            if (FRaise) throw EOSError(QStringLiteral("El servidor de aplicaciones no responde."));
            errorText = QStringLiteral("database is locked");
            return 1;
        }
        return FReal->EjecutarSQL(statementAndValues, output, errorText);
    }

private:
    bool FRaise = false;
};

// SetUp arranges everything for a decision that succeeds: user, mailbox, templates, record 7 of
// case 9001, a viewed document and willing answers to the boxes. A test then spoils one thing,
// calls Decide, and compares the returned message, the tables, the files, the received mail and
// the editor starts. The hooks write into the members below, so a test reads those after the
// decision instead of watching it run.
class PaymentsProcesar : public PaymentsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        drive = folder.filePath(QStringLiteral("C"));
        ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/VELKOR/Version")));
        ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/Velkor/Duvo/nm/wrk")));
        ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/Integracion")));
        // Presence and value are kept apart, because a variable set to nothing and one not set at
        // all both read as empty but are restored differently in TearDown.
        FHadDrive = qEnvironmentVariableIsSet("VNMRUVEL_DRIVE_C");
        FOldDrive = qgetenv("VNMRUVEL_DRIVE_C");
        // Points the program's drive at the temporary folder before the base fixture starts, so
        // that the log, the settings and the document copies of a test stay inside it.
        qputenv("VNMRUVEL_DRIVE_C", drive.toLocal8Bit());

        PaymentsFixture::SetUp();

        // Started before the settings file is written, because the file has to name the port this
        // server listens on. It accepts the same mailbox user and password that the user's row
        // receives below.
        smtp = std::make_unique<SmtpTestServer>(SmtpTestServer::Options {kMailUser, kMailPassword, {}, {}, false});
        QFile ini(drive + QStringLiteral("/VELKOR/Version/Textos.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[CORREO]\r\nSERVIDOR=127.0.0.1\r\nPORT=%1\r\n").arg(smtp->Port()).toUtf8());
        // Closing writes the buffered text out; until then the program could find an empty file.
        ini.close();

        // The employee number 555 makes this user the responsible of case 9001. Changing it to 556
        // is enough for the decision to be refused.
        db.Insert("GN_USUAR",
                  {{"COD_USUA", "ANA"},
                   {"NOM_USUA", "Ana Nómina"},
                   {"USU_MBOX", kMailUser},
                   {"PAS_MBOX", kMailPassword},
                   {"COD_EMPL", 555.0},
                   {"USU_WIND", kWindowsAccount}});
        EXPECT_EQ(QString(),
                  db.Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = ? WHERE COD_EMPL = 1001"), {kEmployeeMail}));
        // One template for each kind of decision, told apart by the type at the end of the
        // subject. The subject carries a marker as well, to show that it is left alone there, and
        // the body has the request marker in two spellings to show that both are replaced.
        for (const char* tipo : {"AP", "IC", "RZ"})
            db.Insert("GN_INFNO",
                      {{"COD_EMPR", 1},
                       {"COD_PROG", "VNmRuvel"},
                       {"TIP_MAIL", tipo},
                       {"ASU_NTOM", QStringLiteral("Solicitud <<numsoli>> %1").arg(QLatin1String(tipo))},
                       {"CUE_RPOM",
                        QStringLiteral("Señor(a) <<NomEmpl>>:\r\nSu solicitud <<numsoli>> fue "
                                       "decidida (<<NUMSOLI>>).\r\nÁrea de Nómina")}});
        // The same type for another company and another program: never the one meant.
        db.Insert("GN_INFNO", {{"COD_EMPR", 2}, {"COD_PROG", "VNmRuvel"}, {"TIP_MAIL", "RZ"}, {"ASU_NTOM", "OTRA"}});
        db.Insert("GN_INFNO", {{"COD_EMPR", 1}, {"COD_PROG", "VOtroPrg"}, {"TIP_MAIL", "RZ"}, {"ASU_NTOM", "OTRO"}});
        // Record 7 is the one that the tests decide; StoredState looks it up by this number. It is
        // in month 2 and starts in state P.
        AddPayment({{"RMT_RUVE", 7}, {"CAS_CONT", 9001}, {"MES_PAGO", 2}});

        Application->CreateForm(DtmCorreos);
        Application->CreateForm(FrmUsuario);

        // Stands in for the user at modal windows. The password is put in the edit before the
        // answer is returned, as if typed, and the count lets a test prove that the dialog was not
        // shown again. Any other modal window is answered with a cancel.
        Application->OnShowModal = [this](TForm& form) -> TModalResult {
            if (&form != FrmUsuario) return mrCancel;
            ++dialogs;
            FrmUsuario->EdtPass->setText(dialogPassword);
            return dialogAnswer;
        };
        // The first function receives documents to open, the second a program to start with its
        // arguments. Returning true means that it worked; neither starts a real process.
        TShellLauncher::SetLauncher({[this](const QUrl& url) {
                                         opened << url.toLocalFile();
                                         return true;
                                     },
                                     [this](const QString& program, const QStringList& arguments) {
                                         editor << QStringList {program, arguments.join(u' ')}.join(u'|');
                                         // What counts is the state at the moment of the start,
                                         // not at the end of the test. A log still open with
                                         // unwritten text would be short here, and a progress
                                         // window still alive would leave the flag false.
                                         logAtEditor = ReadAll(MailLogPath());
                                         progressGoneAtEditor = progress.Window.isNull();
                                         // Runs between the log and the removal of the two copies,
                                         // so a test can take a copy away or lock it at exactly
                                         // that point without disturbing the upload.
                                         if (atEditor) atEditor();
                                         return true;
                                     }});
        // The variable holds a program and an option; the program starts the editor with the
        // option first and the log's path after it.
        qputenv("VNMRUVEL_EDITOR", "visor-de-texto --solo-lectura");

        // These come last: the user's row and the records are read from what was inserted above,
        // and the viewed document must belong to the record that is then current.
        ReopenUser();
        OpenAsTheScreenDoes();
        ViewDocument();
    }

    void TearDown() override
    {
        // Comes first because a protected folder could not be emptied when the temporary folder is
        // removed. It does nothing when no test protected anything.
        Unprotect();
        TShellLauncher::SetLauncher({});
        qunsetenv("VNMRUVEL_EDITOR");
        Application->OnShowModal = nullptr;
        // Deleted before the base fixture is taken down, and the global pointers cleared, so that
        // nothing in the next test meets a form that no longer exists.
        delete FrmUsuario;
        FrmUsuario = nullptr;
        delete DtmCorreos;
        DtmCorreos = nullptr;
        PaymentsFixture::TearDown();
        // The mail server goes after the forms and the base fixture, so nothing of the program is
        // left that could still be talking to it.
        smtp.reset();
        if (FHadDrive) qputenv("VNMRUVEL_DRIVE_C", FOldDrive);
        else qunsetenv("VNMRUVEL_DRIVE_C");
    }

    // What the screen does when it is created: the user's GN_USUAR row.
    void ReopenUser()
    {
        // The query keeps the row it read when opened. A change made directly in GN_USUAR is seen
        // only after this close and open, so tests that alter the user call it again.
        dm->QryGnUsuar->Close();
        dm->QryGnUsuar->ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(QStringLiteral("ANA"));
        dm->QryGnUsuar->Open();
    }

    // What the document button leaves behind: the case's document waiting in the service's inbox,
    // its local copy, and the two hand-over fields.
    void ViewDocument()
    {
        // Also called between decisions: a finished decision has removed both copies, and the next
        // one is refused unless they are back.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(InboxPath()).path()));
        QFile inbox(InboxPath());
        ASSERT_TRUE(inbox.open(QIODevice::WriteOnly));
        inbox.write(kDocument);
        inbox.close();
        QFile local(LocalPath());
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(kDocument);
        local.close();
        dm->gStRutaArchivo = LocalPath();
        dm->gStWebse = Service();
        // Path, company, employee and case of the document. The decision compares them with the
        // current record; a row of the failure table changes company, employee or case alone and
        // is refused as if nothing had been viewed.
        dm->DocumentoVisto = {LocalPath(), 1, 1001.0, 9001};
    }

    // The history statement refused (1 with a text) or its call failing, from now on.
    void RefuseHistory(bool raise)
    {
        const TLogonContext logon = db.Logon(QStringLiteral("ANA"));
        // Puts the wrapper on the screen's connection, around a new server object of the same
        // class with ANA's logon. Everything but the history statement thus behaves as before. It
        // holds for the rest of the test, so it is called just before the decision.
        FrmNmRuvel->DCOMCnction->SetAppServer(std::make_shared<THistoryRefusingServer>(
            TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID),
                                             QString::fromUtf16(kVNmRuvelServerName), logon),
            raise));
    }

    QString Service() const { return folder.filePath(QStringLiteral("documentos")); }
    // Below the inbox the folders are company, employee, case and program. The archive repeats the
    // same order, so the upload must put the document in the matching place; a wrong field in the
    // request would show as a missing file.
    QString InboxPath() const { return Service() + QStringLiteral("/inbox/1/1001/9001/VNmRuvel/soporte.pdf"); }
    QString ArchivePath() const { return Service() + QStringLiteral("/archive/1/1001/9001/VNmRuvel/soporte.pdf"); }
    QString LocalPath() const { return drive + QStringLiteral("/Integracion/soporte.pdf"); }
    QString MailLogPath() const { return drive + QStringLiteral("/Velkor/Duvo/nm/wrk/MailLog.txt"); }

    // Answers the boxes: the confirmation as told (recorded), any other box OK (its text returned).
    void AnswerBoxes(QStringList& shown)
    {
        // The hook keeps a reference to the caller's list, so the list must live until the hook is
        // removed. Decide and the test of the new record both clear it before their list goes.
        Application->OnMessageDlg = [this, &shown](const QString& message, TMsgDlgType type,
                                                   const TMsgDlgButtons& buttons) -> TModalResult {
            // Confirmations are kept apart from the other boxes. An empty return from Decide
            // therefore means that no message was shown, even though the user was asked to
            // confirm.
            if (type == mtConfirmation) {
                confirmations << message;
                EXPECT_EQ(TMsgDlgButtons({mbYes, mbNo}), buttons);
                return confirmAnswer;
            }
            shown << message;
            return mrOk;
        };
    }

    // The user sets the state of the record and posts it; the message box shown, "" when none.
    QString Decide(const char* state)
    {
        // The return value covers refusals and errors alike, whichever box showed them; several
        // boxes are joined with line breaks. The trace is marked first, so HistoryLines sees this
        // decision only.
        QStringList shown;
        AnswerBoxes(shown);
        MarkTrace();
        // Posting inside Dispatch, as for a user's action, turns an exception of the post into a
        // message box, where the hook can record it.
        Application->Dispatch([&] {
            dm->QryNmRuvel->Edit();
            dm->QryNmRuvelEST_SOLI->SetAsString(QString::fromLatin1(state));
            dm->QryNmRuvel->Post();
        });
        Application->OnMessageDlg = nullptr;
        return shown.join(u'\n');
    }

    // A further decision of the record as it stands: the user edits it (when it is not still in
    // edit) and posts it again as rejected.
    QString DecideAgain() { return Decide("N"); }

    QString StoredState() const
    {
        // Asks the database and not the open query, whose field already shows the new state while
        // the record is still in edit. Without such a row the result is an empty text.
        return db.Dump(QStringLiteral("SELECT EST_SOLI FROM NM_RUVEL WHERE RMT_RUVE = 7")).value(0);
    }
    QStringList Novelties() const
    {
        return db.Dump(QStringLiteral("SELECT SEC_CONC, VAL_CUOT, OBS_ERVA FROM NM_NOVED"));
    }

    QStringList History() const
    {
        // The two times of the row are left out; the test of the whole road checks them in the
        // traced parameters.
        return db.Dump(QStringLiteral("SELECT ACT_USUA, ACT_ESTA, COD_EMPR, CAS_CONT, RMT_CONT, PAD_CONT, COD_FLUJ, "
                                      "COD_PROC, COD_RESP, COD_EMPL, NRO_CONT, COD_ESTA FROM WF_NHTAR"));
    }
    std::vector<SqlTraceLine> HistoryLines() const
    {
        // Looks at the statements executed, where History looks at the rows. An empty result shows
        // that the statement was not run, which is more than an empty table can tell.
        std::vector<SqlTraceLine> out;
        for (const SqlTraceLine& l : TraceSinceMark())
            if (l.Kind == QLatin1String("execute") && l.Sql.contains(QLatin1String("WF_NHTAR"))) out.push_back(l);
        return out;
    }

    // Nothing of steps 6 to 12 happened, and the viewed document is where it was.
    void ExpectNothingDone()
    {
        // Used after refusals that come before the upload. Together the checks cover archive,
        // mail, log, editor, progress window and history, and the bytes of the inbox copy show
        // that it was neither removed nor rewritten.
        EXPECT_FALSE(QFile::exists(ArchivePath()));
        EXPECT_EQ(0, smtp->Messages().size());
        EXPECT_FALSE(QFile::exists(MailLogPath()));
        EXPECT_EQ(QStringList(), editor);
        EXPECT_EQ(0, progress.Shown);
        EXPECT_EQ(QStringList(), History());
        EXPECT_TRUE(HistoryLines().empty());
        EXPECT_EQ(kDocument, ReadAll(InboxPath()));
        // The client object is made for the upload, so a null pointer shows that the decision did
        // not even prepare one. A test that used the document button first must reset it.
        EXPECT_FALSE(FrmNmRuvel->_MTOMClientObject);
    }

    QTemporaryDir folder;
    QString drive;
    std::unique_ptr<SmtpTestServer> smtp;

    // These defaults lead through the whole decision; a test changes them before it calls Decide.
    TModalResult confirmAnswer = mrYes;
    QStringList confirmations;
    TModalResult dialogAnswer = mrOk;
    QString dialogPassword = kWindowsPassword;
    int dialogs = 0;

    // Keeps a count of the windows shown, one line of text for each paint and a pointer that
    // becomes null when the window is destroyed. The window is gone by the time a test can look,
    // so this is how its contents are checked.
    WindowWatch<TFrmInfoP50> progress {ProgressText};

    QStringList editor;
    QByteArray logAtEditor;
    bool progressGoneAtEditor = false;
    std::function<void()> atEditor;  // runs when the editor is started, before the copies are removed
    QStringList opened;  // documents opened by the document button

    // Makes the inbox copy impossible to remove, as far as this machine lets a test do it (a
    // read-only folder; for root, the immutable flag too); false when it cannot.
    bool ProtectInbox()
    {
        // Remembered before anything is changed, so that Unprotect can undo a protection that was
        // only partly made.
        FProtected = QFileInfo(InboxPath()).path();
        FProbe = FProtected + QStringLiteral("/zz-prueba");
        QFile probe(FProbe);
        if (!probe.open(QIODevice::WriteOnly)) return false;
        probe.close();
        // Folder permissions do not hold root back, so the immutable flag is set on the document
        // and the probe too. Where the file system has no such flag the command fails, and the
        // probe below finds that out.
        if (geteuid() == 0) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), InboxPath(), FProbe});
        // Removing a file needs write permission on its folder, not on the file, so the folder is
        // what becomes read-only.
        QFile::setPermissions(FProtected, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Tries the protection on the probe instead of trusting it: if the probe can be removed,
        // so could the document, and the caller learns that the case cannot be arranged.
        return !QFile::remove(FProbe);
    }
    void Unprotect()
    {
        // An empty path means nothing is protected, so a second call, such as the one from
        // TearDown after a test has already undone it, has no effect.
        if (FProtected.isEmpty()) return;
        // The reverse of the protection: the flag goes first, then the folder becomes writable,
        // and only then can the probe be removed.
        if (geteuid() == 0) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), InboxPath(), FProbe});
        QFile::setPermissions(FProtected, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(FProbe);
        FProtected.clear();
    }

private:
    bool FHadDrive = false;
    QByteArray FOldDrive;
    QString FProtected, FProbe;
};

// ---- the whole road of a decision

TEST_F(PaymentsProcesar, RejectionRunsEveryStepInOrder)
{
    EXPECT_EQ(QString(), Decide("N"));

    EXPECT_EQ(QStringList {kConfirmacion}, confirmations);
    EXPECT_EQ(1, dialogs);
    // The accepted password is kept for later decisions of the same session.
    EXPECT_EQ(kWindowsPassword, dm->gStPass);

    // The request of the upload, in the record's order.
    ASSERT_TRUE(FrmNmRuvel->_MTOMClientObject);
    // The request is read from the client object that the decision left behind. The case number
    // appears in two of its fields, and both must be 9001.
    const TDocumentRequest& r = FrmNmRuvel->_MTOMClientObject->Request;
    EXPECT_EQ(1, r.Company);
    EXPECT_EQ(1001, r.Employee);
    EXPECT_EQ(9001, r.Case);
    EXPECT_EQ(QStringLiteral("VNmRuvel"), r.Program);
    EXPECT_EQ(501, r.RequestCode);
    EXPECT_EQ(9001, r.CaseSecond);
    EXPECT_EQ(kWindowsAccount, r.WindowsAccount);
    EXPECT_EQ(kWindowsPassword, r.WindowsPassword);
    EXPECT_EQ(kDocument, FrmNmRuvel->ByteDyArray);
    EXPECT_EQ(kDocument, ReadAll(ArchivePath()));

    // The notification of a rejection.
    const QList<QJsonObject> messages = smtp->Messages();
    // Stops here unless there is exactly one mail, because the next lines read the first element;
    // the server's log is printed to show why.
    ASSERT_EQ(1, messages.size()) << smtp->Log().toStdString();
    EXPECT_EQ(QStringList {kEmployeeMail}, Strings(messages[0]["rcpt_tos"]));
    EXPECT_EQ(kMailUser, messages[0]["from_addr"].toString());
    EXPECT_EQ(QStringLiteral("Solicitud <<numsoli>> RZ"), messages[0]["subject"].toString());

    // The log, complete and closed when the editor was started on it, the progress window gone.
    EXPECT_EQ(QByteArrayLiteral("Correo Enviado Exitosamente\r\n"), ReadAll(MailLogPath()));
    // The start is recorded as program, bar, arguments. The log's path must be absolute, since the
    // editor need not run in the same folder.
    EXPECT_EQ(
        QStringList {QStringLiteral("visor-de-texto|--solo-lectura ") + QFileInfo(MailLogPath()).absoluteFilePath()},
        editor);
    EXPECT_EQ(QByteArrayLiteral("Correo Enviado Exitosamente\r\n"), logAtEditor);
    EXPECT_TRUE(progressGoneAtEditor);
    EXPECT_EQ(1, progress.Shown);

    // Both copies of the document gone; the path kept.
    EXPECT_FALSE(QFile::exists(LocalPath()));
    EXPECT_FALSE(QFile::exists(InboxPath()));
    // Only the files go. The path stays in the data module, which is why a second decision is
    // refused for the missing file and not for an empty path.
    EXPECT_EQ(LocalPath(), dm->gStRutaArchivo);

    // The history row, as the server received it and as it was stored.
    const std::vector<SqlTraceLine> lines = HistoryLines();
    // Exactly one statement may be sent; the lines below read its text and parameters.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Historico(), lines[0].Sql);
    ASSERT_EQ(14u, lines[0].Params.size());
    QStringList params;
    // Name, type and value of a parameter in one string, so a wrong type fails as clearly as a
    // wrong value. The order matters too, because the list is compared as a whole.
    for (const SqlTraceParam& p : lines[0].Params) params << p.Name + u' ' + p.Type + u' ' + p.Text();
    // Both times carry the same value to the millisecond, so they must come from one clock that
    // stands still during the test.
    EXPECT_EQ(QStringList(
                  {"P_ACT_USUA String ANA", "P_ACT_HORA DateTime 2026-03-20 10:15:30.250", "P_ACT_ESTA String A",
                   "P_COD_EMPR Integer 1", "P_CAS_CONT Integer 9001", "P_RMT_CONT Integer 2", "P_PAD_CONT Integer 2",
                   "P_COD_FLUJ Integer 3", "P_COD_PROC Integer 2", "P_COD_RESP Float 555", "P_COD_EMPL Float 1001",
                   "P_NRO_CONT String C-1001", "P_FEC_REGI DateTime 2026-03-20 10:15:30.250", "P_COD_ESTA Integer 2"}),
              params);
    EXPECT_EQ(QStringList {"ANA|A|1|9001|2|2|3|2|555|1001|C-1001|2"}, History());

    // The Windows password went nowhere but the request.
    EXPECT_FALSE(trace.Contents().contains(kWindowsPassword.toUtf8()));
    EXPECT_FALSE(ReadAll(MailLogPath()).contains(kWindowsPassword.toLatin1()));
    EXPECT_EQ(QStringLiteral("N"),
              db.Dump(QStringLiteral("SELECT EST_SOLI FROM NM_RUVEL WHERE RMT_RUVE = 7")).value(0));
}

TEST_F(PaymentsProcesar, WithoutAnEditorTheClerkIsToldWhatIsMissingAndTheDecisionGoesOn)
{
    // The start of a program reports failure, which the program takes as not found. Its name in
    // the message is the first word of the editor variable, without the option.
    TShellLauncher::SetLauncher({nullptr, [](const QString&, const QStringList&) { return false; }});
    EXPECT_EQ(
        QStringLiteral("No se pudo abrir \"%1\" en el editor de textos: no se encontró el programa \"visor-de-texto\". "
                       "Revise el editor indicado en VNMRUVEL_EDITOR.")
            .arg(QFileInfo(MailLogPath()).absoluteFilePath()),
        Decide("N"));
    // The message is shown, yet the later steps still run: the copy is removed and the history row
    // stored. Only the reading of the log is lost.
    EXPECT_EQ(QByteArrayLiteral("Correo Enviado Exitosamente\r\n"), ReadAll(MailLogPath()));
    EXPECT_FALSE(QFile::exists(LocalPath()));
    EXPECT_EQ(QStringList {"ANA|A|1|9001|2|2|3|2|555|1001|C-1001|2"}, History());
}

TEST_F(PaymentsProcesar, ProgressWindowShowsTheNotificationAndEnds)
{
    EXPECT_EQ(QString(), Decide("I"));
    ASSERT_EQ(1, progress.Shown);
    // Five paints: start, mail step, employee, one done, end. The count of finished items rises
    // from 0 to 1 while the end mark is still missing, so the window is repainted after the mail
    // and once more when it closes the process.
    EXPECT_EQ(QStringList({"Iniciando el proceso...||0|0|-|", "Enviando correo de notifación...||0|0|-|",
                           "Enviando correo de notifación...|Empleado: 1001 - PEREZ ANA|0|0|-|",
                           "Enviando correo de notifación...|Empleado: 1001 - PEREZ ANA|1|0|-|",
                           "Proceso terminado|Empleado: 1001 - PEREZ ANA|1|0|fin|"}),
              progress.Painted);
    EXPECT_TRUE(progress.Window.isNull());
}

// ---- the notification text of each decision

struct PlantillaCaso {
    // Used as the test's name, so it must be made of letters, digits and underscores.
    const char* name;
    const char* state;
    const char* subject;
};
void PrintTo(const PlantillaCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsProcesarTemplate : public PaymentsProcesar, public ::testing::WithParamInterface<PlantillaCaso> { };

TEST_P(PaymentsProcesarTemplate, MarkersAreReplacedInTheBodyOnly)
{
    EXPECT_EQ(QString(), Decide(GetParam().state));
    const QList<QJsonObject> messages = smtp->Messages();
    ASSERT_EQ(1, messages.size()) << smtp->Log().toStdString();
    EXPECT_EQ(QString::fromUtf8(GetParam().subject), messages[0]["subject"].toString());
    // Both spellings of the request marker become the case number 9001, so the search ignores
    // upper and lower case. The name marker becomes the employee's name, while the subject checked
    // above keeps its marker as stored.
    EXPECT_EQ(QStringList({"Señor(a) PEREZ ANA:", "Su solicitud 9001 fue decidida (9001).", "Área de Nómina"}),
              BodyLines(messages[0]["body"].toString()));
    EXPECT_EQ(QString::fromUtf8(GetParam().subject), dm->gStAsunto);
    // The data module keeps the finished text with its original line ends and without one at the
    // end; the received mail is compared by lines because sending may alter those.
    EXPECT_EQ(QStringLiteral("Señor(a) PEREZ ANA:\r\nSu solicitud 9001 fue decidida (9001).\r\nÁrea de Nómina"),
              dm->gStMensaje);
    EXPECT_EQ(1, int(History().size()));
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentsProcesarTemplate,
                         ::testing::Values(PlantillaCaso {"ApprovalUsesAP", "A", "Solicitud <<numsoli>> AP"},
                                           PlantillaCaso {"InactivationUsesIC", "I", "Solicitud <<numsoli>> IC"},
                                           PlantillaCaso {"RejectionUsesRZ", "N", "Solicitud <<numsoli>> RZ"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- refusals and quiet ends: nothing of the decision happens

class PaymentsProcesarRefusal;
struct RechazoCaso {
    const char* name;
    // Changes the ready arrangement of SetUp just before the decision. It takes the fixture
    // itself, whose class is only declared above because it in turn needs this struct as its
    // parameter.
    std::function<void(PaymentsProcesarRefusal&)> arrange;
    QString shown;  // the message box, "" for a quiet end
    int confirmations;  // confirmation boxes shown
    int dialogs;  // credential dialogs shown
};
void PrintTo(const RechazoCaso& c, std::ostream* os)
{
    *os << c.name;
}

// The rows of the table are plain functions outside the class, so they cannot reach the protected
// members; these public functions give them what they need.
class PaymentsProcesarRefusal : public PaymentsProcesar, public ::testing::WithParamInterface<RechazoCaso> {
public:
    PaymentsDatabase& Db() { return db; }
    TDtmNmRuvel* Dm() { return dm; }
    void Reopen()
    {
        ReopenUser();
        OpenAsTheScreenDoes();
    }
    // Takes all the answers at once, so a row states the whole behaviour of the user. The dialog's
    // answer is without effect when the confirmation already ends the decision.
    void Answers(TModalResult confirm, TModalResult dialog, const QString& password)
    {
        confirmAnswer = confirm;
        dialogAnswer = dialog;
        dialogPassword = password;
    }
};

TEST_P(PaymentsProcesarRefusal, EndsBeforeAnythingIsDone)
{
    // The arrangement comes first, then one decision. The two counts tell how far it got: 0 and 0
    // stopped before the confirmation, 1 and 0 after it, 1 and 1 in the credential dialog.
    GetParam().arrange(*this);
    EXPECT_EQ(GetParam().shown, Decide("N"));
    EXPECT_EQ(GetParam().confirmations, int(confirmations.size()));
    EXPECT_EQ(GetParam().dialogs, dialogs);
    // Holds for the accepted but empty password as well: it is not kept, so the dialog will ask
    // again next time.
    EXPECT_EQ(QString(), dm->gStPass);
    ExpectNothingDone();
    // The viewed document stays, unless the case removed it.
    if (QString::fromLatin1(GetParam().name) != QLatin1String("ViewedDocumentGone")) {
        EXPECT_EQ(kDocument, ReadAll(LocalPath()));
    }
    // Nothing stored: the clerk's decision waits in the edit, to be fixed or cancelled.
    EXPECT_EQ(QStringLiteral("P"), StoredState());
    // The state in the table is still P while the field shows N, so the refusal came before the
    // store and the edit was not thrown away.
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("N"), dm->QryNmRuvelEST_SOLI->AsString());
}

void SetUser(PaymentsProcesarRefusal& t, const char* column, const QVariant& value)
{
    // The column name is put into the text, since a column cannot be a parameter; the value is
    // bound, and an empty QVariant stores NULL. The reopening makes the program see the change.
    EXPECT_EQ(QString(), t.Db().Exec(QStringLiteral("UPDATE GN_USUAR SET %1 = ?").arg(QLatin1String(column)), {value}));
    t.Reopen();
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsProcesarRefusal,
    ::testing::Values(
        RechazoCaso {"NotTheResponsible", [](PaymentsProcesarRefusal& t) { SetUser(t, "COD_EMPL", 556.0); },
                     kNoAutorizado, 0, 0},
        RechazoCaso {"NotTheResponsibleEvenWithoutDocument",
                     [](PaymentsProcesarRefusal& t) {
                         // Two reasons to refuse at once, the wrong user and no document. The
                         // expected message is that of the user, so that check must come first.
                         SetUser(t, "COD_EMPL", 666.0);
                         t.Dm()->gStRutaArchivo.clear();
                     },
                     kNoAutorizado, 0, 0},
        RechazoCaso {"UserWithoutEmployeeNumber",
                     [](PaymentsProcesarRefusal& t) { SetUser(t, "COD_EMPL", QVariant()); }, kNoAutorizado, 0, 0},
        RechazoCaso {"CaseWithoutTask",
                     [](PaymentsProcesarRefusal& t) {
                         // The statement has no condition, so it moves every record to case 9002.
                         // No task is found for that case, and without a responsible nobody may
                         // decide.
                         EXPECT_EQ(QString(), t.Db().Exec(QStringLiteral("UPDATE NM_RUVEL SET CAS_CONT = 9002")));
                         t.Reopen();
                     },
                     kNoAutorizado, 0, 0},
        RechazoCaso {"NoDocumentViewed", [](PaymentsProcesarRefusal& t) { t.Dm()->gStRutaArchivo.clear(); },
                     kNoVisualizado, 0, 0},
        RechazoCaso {"ViewedDocumentGone", [](PaymentsProcesarRefusal& t) { QFile::remove(t.Dm()->gStRutaArchivo); },
                     kNoVisualizado, 0, 0},
        RechazoCaso {"ConfirmationNo", [](PaymentsProcesarRefusal& t) { t.Answers(mrNo, mrOk, kWindowsPassword); },
                     QString(), 1, 0},
        RechazoCaso {"ConfirmationClosed",
                     [](PaymentsProcesarRefusal& t) { t.Answers(mrCancel, mrOk, kWindowsPassword); }, QString(), 1, 0},
        RechazoCaso {"NoWindowsAccount", [](PaymentsProcesarRefusal& t) { SetUser(t, "USU_WIND", QVariant()); },
                     kSinUsuarioWindows, 1, 0},
        RechazoCaso {"DialogCancelled",
                     [](PaymentsProcesarRefusal& t) { t.Answers(mrYes, mrCancel, kWindowsPassword); }, QString(), 1, 1},
        RechazoCaso {"EmptyPasswordAccepted", [](PaymentsProcesarRefusal& t) { t.Answers(mrYes, mrOk, QString()); },
                     QString(), 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the password is asked until one is accepted, then never again

TEST_F(PaymentsProcesar, CancelledDialogAsksAgainAcceptedOneNever)
{
    // The first decision ends quietly in the dialog and leaves the record in edit. The second one
    // continues that edit, asks again and goes through.
    dialogAnswer = mrCancel;
    EXPECT_EQ(QString(), Decide("N"));
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(QStringList(), History());

    dialogAnswer = mrOk;
    EXPECT_EQ(QString(), DecideAgain());
    EXPECT_EQ(2, dialogs);
    EXPECT_EQ(1, int(History().size()));

    // The next decision neither shows the dialog nor tests the Windows account.
    EXPECT_EQ(QString(), db.Exec(QStringLiteral("UPDATE GN_USUAR SET USU_WIND = NULL")));
    ReopenUser();
    ViewDocument();
    EXPECT_EQ(QString(), DecideAgain());
    EXPECT_EQ(2, dialogs);
    // The confirmation is asked in all three decisions, the dialog only in the first two.
    EXPECT_EQ(3, int(confirmations.size()));
    EXPECT_EQ(2, int(History().size()));
    EXPECT_EQ(2, smtp->Messages().size());
    // The account is read from the user's row for each request and is now empty, while the
    // password is the one kept from the earlier dialog.
    EXPECT_EQ(QString(), FrmNmRuvel->_MTOMClientObject->Request.WindowsAccount);
    EXPECT_EQ(kWindowsPassword, FrmNmRuvel->_MTOMClientObject->Request.WindowsPassword);
}

TEST_F(PaymentsProcesar, SecondDecisionWithoutViewingAgainIsRefused)
{
    EXPECT_EQ(QString(), Decide("N"));
    // The path is still set but the first decision removed the file, so the existence of the file
    // is what decides. One history row shows that the second attempt stopped early.
    EXPECT_EQ(QStringList({kNoVisualizado}), QStringList({DecideAgain()}));
    EXPECT_EQ(1, int(History().size()));
}

// ---- a failed notification is logged and the decision goes on

TEST_F(PaymentsProcesar, FailedNotificationIsLoggedAndTheDecisionGoesOn)
{
    EXPECT_EQ(QString(), db.Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = NULL WHERE COD_EMPL = 1001")));
    EXPECT_EQ(QString(), Decide("N"));

    // The log is in Latin-1, where the accented letter is the single byte e9. The literal is split
    // after it because the next letter, d, is a hexadecimal digit and would be read as part of the
    // escape. The carriage return within the message is kept as it is; only the end of the line
    // gets both characters.
    const QByteArray expected = QByteArrayLiteral(
        "Problemas Enviando Correo : La c\xe9"
        "dula: 1001 no tiene parametrizado "
        "el campo Mail Box en el Maestro de Empleado.\rRevise por favor.\r\n");
    EXPECT_EQ(expected, ReadAll(MailLogPath()));
    EXPECT_EQ(expected, logAtEditor);
    EXPECT_EQ(0, smtp->Messages().size());
    EXPECT_FALSE(QFile::exists(LocalPath()));
    EXPECT_FALSE(QFile::exists(InboxPath()));
    // The same row as after a sent mail: the history records the decision, not the notification.
    EXPECT_EQ(QStringList {"ANA|A|1|9001|2|2|3|2|555|1001|C-1001|2"}, History());
}

TEST_F(PaymentsProcesar, LogOfTheLatestNotificationOnly)
{
    QFile old(MailLogPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new text on purpose. A log opened without being cut to zero would keep the
    // tail of these lines, and one opened for appending would keep them all.
    old.write("Problemas Enviando Correo : de antes\r\nmas texto\r\n");
    old.close();
    EXPECT_EQ(QString(), Decide("N"));
    EXPECT_EQ(QByteArrayLiteral("Correo Enviado Exitosamente\r\n"), ReadAll(MailLogPath()));
}

// ---- the mail log cannot be created: nothing after the upload

TEST_F(PaymentsProcesar, MissingLogFolderFailsAfterTheUploadOnly)
{
    // The log file is created in this folder, and the program does not create the folder itself,
    // so opening the file fails.
    ASSERT_TRUE(QDir(drive + QStringLiteral("/Velkor/Duvo/nm/wrk")).removeRecursively());
    // The system's own text of the error, in the language the process runs in.
    EXPECT_EQ(QStringLiteral("No se puede abrir el archivo \"%1\" para escribir: %2")
                  .arg(MailLogPath(), qt_error_string(ENOENT)),
              Decide("N"));
    // The record was stored before the upload began, so a failure this late does not take it back.
    EXPECT_EQ(QStringLiteral("N"), StoredState());

    EXPECT_EQ(kDocument, ReadAll(ArchivePath()));  // the upload came before
    EXPECT_EQ(0, progress.Shown);  // the log failed before the window showed
    EXPECT_EQ(0, smtp->Messages().size());
    EXPECT_EQ(QStringList(), editor);
    // The copies are removed after the log step, so both are still there, beside the one in the
    // archive.
    EXPECT_EQ(kDocument, ReadAll(LocalPath()));
    EXPECT_EQ(kDocument, ReadAll(InboxPath()));
    EXPECT_TRUE(HistoryLines().empty());
    EXPECT_EQ(QStringList(), History());
}

// ---- no document service configured: the working folder is never taken for one

struct TBlankService {
    // Name of the test and value of the service key; the value may be empty or made of blanks.
    const char* Name;
    const char* Key;
};

void PrintTo(const TBlankService& row, std::ostream* os)
{
    *os << row.Name;
}

class PaymentsProcesarSinServicio : public PaymentsProcesar, public ::testing::WithParamInterface<TBlankService> { };

TEST_P(PaymentsProcesarSinServicio, BlankKeyStopsBeforeTheUploadAndTouchesNothing)
{
    // A document waiting under the working folder, as a blank key would have found it.
    QTemporaryDir working;
    // The same relative path that an empty service key would produce: with nothing in front,
    // "inbox/1/1001/..." is looked up from the current folder.
    const QString stray = working.filePath(QStringLiteral("inbox/1/1001/9001/VNmRuvel/soporte.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stray).path()));
    QFile file(stray);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDocument);
    file.close();
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the decision,
    // before any check, and later tests do not run in a folder that is about to be removed.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    dm->gStWebse = QString::fromUtf8(GetParam().Key);

    const QString shown = Decide("N");
    QDir::setCurrent(previous);

    EXPECT_EQ(QStringLiteral(
                  "No hay un servicio de documentos configurado para la empresa: WES_URLU y RUT_CONT están vacíos."),
              shown);
    EXPECT_EQ(kDocument, ReadAll(stray));
    // No archive folder next to the inbox: the stray document was not taken and nothing was
    // created.
    EXPECT_EQ(QStringList {"inbox"}, QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_EQ(kDocument, ReadAll(LocalPath()));
    EXPECT_EQ(kDocument, ReadAll(InboxPath()));
    EXPECT_FALSE(QFile::exists(ArchivePath()));
    EXPECT_EQ(0, smtp->Messages().size());
    EXPECT_FALSE(QFile::exists(MailLogPath()));
    EXPECT_EQ(QStringList(), editor);
    EXPECT_EQ(QStringList(), History());
}

// Two spaces and a tab count as no service at all, just as an empty text does.
INSTANTIATE_TEST_SUITE_P(Claves, PaymentsProcesarSinServicio,
                         ::testing::Values(TBlankService {"Vacia", ""}, TBlankService {"Blancos", "  \t"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- an error while the progress window is shown goes to the window, and the decision goes on

TEST_F(PaymentsProcesar, UnwritableLogGivesItsErrorToTheProgressWindow)
{
    // The log opens, but no line can be written to it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), MailLogPath()));
    // Opening the device for writing works, but every write to it fails for lack of space. The
    // error therefore comes later than with a missing folder: the window is already shown and
    // takes the error itself, so no message box appears.
    EXPECT_EQ(QString(), Decide("N"));

    ASSERT_EQ(1, progress.Shown);
    ASSERT_FALSE(progress.Painted.isEmpty());
    const QStringList ultimo = progress.Painted.last().split(u'|');
    // Makes sure that the positions used below exist.
    ASSERT_EQ(6, ultimo.size());
    EXPECT_EQ(QStringLiteral("Proceso terminado"), ultimo[0]);
    EXPECT_EQ(QStringLiteral("1"), ultimo[3]) << "one error";
    EXPECT_EQ(QStringLiteral("fin"), ultimo[4]);
    EXPECT_TRUE(ultimo[5].contains(QStringLiteral("No se puede escribir en el archivo"))) << ultimo[5].toStdString();
    EXPECT_TRUE(progress.Window.isNull());

    // The mail had gone out before its result was to be logged, and the steps after the window run
    // as usual, with the editor, the removal and the history row.
    EXPECT_EQ(1, smtp->Messages().size());
    EXPECT_EQ(1, int(editor.size()));
    EXPECT_FALSE(QFile::exists(LocalPath()));
    EXPECT_FALSE(QFile::exists(InboxPath()));
    EXPECT_EQ(1, int(History().size()));
}

// ---- the server refuses the history row: everything else is done

TEST_F(PaymentsProcesar, RefusedHistoryRowShowsTheServersText)
{
    RefuseHistory(false);
    EXPECT_EQ(QStringLiteral("Error al insertar en el histórico WF_NHTAR. ") + kCR
                  + QStringLiteral("database is locked"),
              Decide("N"));
    EXPECT_EQ(1, smtp->Messages().size());
    EXPECT_FALSE(QFile::exists(LocalPath()));
    EXPECT_FALSE(QFile::exists(InboxPath()));
    // No row, because the refusal came from the server; the removal of the copies above is not
    // undone by it, and neither is the stored state.
    EXPECT_EQ(QStringList(), History());
    EXPECT_EQ(QStringLiteral("N"),
              db.Dump(QStringLiteral("SELECT EST_SOLI FROM NM_RUVEL WHERE RMT_RUVE = 7")).value(0));
}

// ---- no template for the decision: the mail still goes, empty

TEST_F(PaymentsProcesar, MissingTemplateSendsAnEmptyMail)
{
    EXPECT_EQ(QString(), db.Exec(QStringLiteral("DELETE FROM GN_INFNO WHERE COD_EMPR = 1 AND COD_PROG = 'VNmRuvel'")));
    EXPECT_EQ(QString(), Decide("N"));
    EXPECT_EQ(QString(), dm->gStAsunto);
    EXPECT_EQ(QString(), dm->gStMensaje);
    const QList<QJsonObject> messages = smtp->Messages();
    ASSERT_EQ(1, messages.size()) << smtp->Log().toStdString();
    // Without a template the subject and text are left empty instead of keeping those of an
    // earlier notification, and this is no error for the decision.
    EXPECT_EQ(QString(), messages[0]["subject"].toString());
    EXPECT_EQ(QStringList(), BodyLines(messages[0]["body"].toString()));
    EXPECT_EQ(1, int(History().size()));
}

// ---- decisions in a row leave one client and no progress window behind

TEST_F(PaymentsProcesar, DecisionsInARowLeaveOneClientAndNoWindow)
{
    // Counted before the first decision; a window or client that stayed owned by the application
    // after a decision would raise it.
    const int owned = Application->ComponentCount();
    for (int i = 0; i < 4; ++i) {
        // The first round uses the document of SetUp. Each later one needs a new one, because the
        // round before removed both copies.
        if (i) ViewDocument();
        EXPECT_EQ(QString(), i ? DecideAgain() : Decide("N"));
    }
    EXPECT_EQ(owned, Application->ComponentCount());
    EXPECT_EQ(4, progress.Shown);
    EXPECT_TRUE(progress.Window.isNull());
    EXPECT_EQ(4, int(History().size()));
    EXPECT_EQ(4, smtp->Messages().size());
    EXPECT_EQ(1, dialogs);
}

// ---- the viewed document belongs to the record it was fetched for

TEST_F(PaymentsProcesar, DocumentOfAnotherRecordIsNotTaken)
{
    // The document service of the company, with the document of case 9005 waiting in it.
    db.Insert("GN_WEBSE", {{"COD_EMPR", 1}, {"RUT_CONT", Service()}});
    const QString otherInbox = Service() + QStringLiteral("/inbox/1/1001/9005/VNmRuvel/Soporte_9005.pdf");
    const QByteArray otherDocument = QByteArrayLiteral("%PDF-1.4\n soporte del caso 9005\n%%EOF\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(otherInbox).path()));
    QFile inbox(otherInbox);
    ASSERT_TRUE(inbox.open(QIODevice::WriteOnly));
    inbox.write(otherDocument);
    inbox.close();
    // Same employee and month as record 7, but another request and case, so that both can exist
    // side by side and only the case tells their documents apart.
    AddPayment({{"RMT_RUVE", 8}, {"RMT_SOUV", 502}, {"CAS_CONT", 9005}, {"MES_PAGO", 2}});
    // The row of the service was inserted after the screen had opened, so the query must be read
    // again before the button can find the folder.
    dm->QryGnWebse->Close();
    dm->QryGnWebse->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(1);
    dm->QryGnWebse->Open();
    OpenAsTheScreenDoes();

    // The user views the document of case 9005, then moves to case 9001 and approves it.
    ASSERT_TRUE(dm->QryNmRuvel->Locate(QStringLiteral("RMT_RUVE"), Variant(int32_t(8))));
    ASSERT_TRUE(Application->Dispatch([&] { FrmNmRuvel->SpdBttnDocumentosClick(FrmNmRuvel); }));
    const QString viewed = drive + QStringLiteral("/Integracion/Soporte_9005.pdf");
    // The button has copied the document to the local folder and opened the copy, so the document
    // now remembered is that of case 9005.
    ASSERT_EQ(QStringList {viewed}, opened);
    ASSERT_TRUE(dm->QryNmRuvel->Locate(QStringLiteral("RMT_RUVE"), Variant(int32_t(7))));
    // ExpectNothingDone wants a null pointer, and the button has left a client here that would
    // hide whether the decision made one.
    FrmNmRuvel->_MTOMClientObject.reset();  // the button's client; the decision must make none
    // A viewed file exists and the user is the responsible of case 9001; the refusal comes from
    // the case remembered with the document, 9005, which is not the record's.
    EXPECT_EQ(kNoVisualizado, Decide("A"));

    // Nothing uploaded, mailed, deleted or written.
    EXPECT_EQ(QStringList(),
              QDir(Service() + QStringLiteral("/archive")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries));
    ExpectNothingDone();
    EXPECT_EQ(otherDocument, ReadAll(otherInbox));
    EXPECT_EQ(otherDocument, ReadAll(viewed));
    EXPECT_EQ(QStringLiteral("P"), StoredState());
    EXPECT_EQ(QStringList(), Novelties());
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
}

TEST_F(PaymentsProcesar, NewRecordIsDecidedOnTheTaskOfItsOwnCase)
{
    // The task read when the insertion started is that of case 0; the one that counts is 9001's.
    QStringList shown;
    // Decide only edits an existing record, so this test installs the same answers itself around
    // an insertion.
    AnswerBoxes(shown);
    Application->Dispatch([&] {
        dm->QryNmRuvel->Append();
        dm->QryNmRuvelCOD_EMPL->SetAsFloat(1001);
        dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-1001"));
        dm->QryNmRuvelRMT_SOUV->SetAsInteger(503);
        dm->QryNmRuvelMES_PAGO->SetAsInteger(3);
        dm->QryNmRuvelANO_PAGO->SetAsInteger(2024);
        dm->QryNmRuvelVAL_SUBS->SetAsFloat(250);
        dm->QryNmRuvelSAL_ANTE->SetAsFloat(900);
        dm->QryNmRuvelSAL_NUEV->SetAsFloat(800);
        // The case arrives after the insertion began, so the task has to be read again when
        // posting. Employee and case match the document of SetUp, which therefore serves for this
        // record.
        dm->QryNmRuvelCAS_CONT->SetAsInteger(9001);
        dm->QryNmRuvelEST_SOLI->SetAsString(QStringLiteral("A"));
        dm->QryNmRuvel->Post();
    });
    Application->OnMessageDlg = nullptr;
    EXPECT_EQ(QStringList(), shown);
    // The new record takes 7 + 1 = 8, and record 7 keeps its state P: the decision touched only
    // the record that was posted.
    EXPECT_EQ(QStringList({"7|P", "8|A"}),
              db.Dump(QStringLiteral("SELECT RMT_RUVE, EST_SOLI FROM NM_RUVEL ORDER BY RMT_RUVE")));
    EXPECT_EQ(QStringList {"8|250|INSERTAR SUBSIDIO UVR 9001"}, Novelties());
    EXPECT_EQ(QStringList {"ANA|A|1|9001|2|2|3|2|555|1001|C-1001|2"}, History());
    EXPECT_EQ(kDocument, ReadAll(ArchivePath()));
}

// ---- the failure table of a decision: what the user sees, and what is stored and touched after it

class PaymentsProcesarFailures;
struct FallaCaso {
    const char* name;
    std::function<void(PaymentsProcesarFailures&)> arrange;
    // A function and not a text, because some messages contain the temporary folder's path and
    // others depend on the database in use.
    std::function<QString(PaymentsProcesarFailures&)> shown;  // the message box, "" for none
    const char* stored;  // EST_SOLI of the record in NM_RUVEL afterwards
    bool novelty;  // its novelty stored
    bool archived;  // the document uploaded
    int mails;  // notifications received
    QByteArray log;  // the mail log's bytes ("<not a file>": none written)
    int editors;  // editors started on the log
    bool local;  // the viewed document still in the document folder
    bool inbox;  // the stored copy still on the service
    int history;  // WF_NHTAR rows
};
void PrintTo(const FallaCaso& c, std::ostream* os)
{
    *os << c.name;
}

// The rows of the table need these members from outside the class. The using declarations make the
// protected ones public here, without changing the base fixture for the other tests.
class PaymentsProcesarFailures : public PaymentsProcesar, public ::testing::WithParamInterface<FallaCaso> {
public:
    using PaymentsProcesar::atEditor;
    using PaymentsProcesar::drive;
    using PaymentsProcesar::InboxPath;
    using PaymentsProcesar::LocalPath;
    using PaymentsProcesar::MailLogPath;
    using PaymentsProcesar::ProtectInbox;
    using PaymentsProcesar::RefuseHistory;
    using PaymentsProcesar::Service;
    using PaymentsProcesar::Unprotect;
    PaymentsDatabase& Db() { return db; }
    TDtmNmRuvel* Dm() { return dm; }
    void Reopen()
    {
        ReopenUser();
        OpenAsTheScreenDoes();
    }
    void Answers(TModalResult confirm, TModalResult dialog, const QString& password)
    {
        confirmAnswer = confirm;
        dialogAnswer = dialog;
        dialogPassword = password;
    }
    void User(const char* column, const QVariant& value)
    {
        EXPECT_EQ(QString(), db.Exec(QStringLiteral("UPDATE GN_USUAR SET %1 = ?").arg(QLatin1String(column)), {value}));
        Reopen();
    }
    // Empty when the case can be arranged. The test looks at it after the arrangement and skips
    // the row before any decision is made.
    QString skip;  // why this machine cannot arrange the row
};

TEST_P(PaymentsProcesarFailures, StoresWhatTheStepsBeforeTheFailureDid)
{
    const FallaCaso& c = GetParam();
    c.arrange(*this);
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
    // The decision here is an approval, so a stored record also brings a novelty.
    EXPECT_EQ(c.shown(*this), Decide("A"));

    EXPECT_EQ(QString::fromLatin1(c.stored), StoredState());
    // The expected novelty joins three columns with bars: record number 7, amount 1000 and the
    // text with the case number.
    EXPECT_EQ(c.novelty ? QStringList {"7|1000|INSERTAR SUBSIDIO UVR 9001"} : QStringList(), Novelties());
    EXPECT_EQ(c.archived, QFile::exists(ArchivePath()));
    EXPECT_EQ(c.mails, smtp->Messages().size());
    // Read without asking first whether the file exists, since ReadAll gives a marker for a
    // missing log; the rows use the same marker.
    EXPECT_EQ(c.log, ReadAll(MailLogPath()));
    EXPECT_EQ(c.editors, int(editor.size()));
    EXPECT_EQ(c.local, QFile::exists(LocalPath()));
    EXPECT_EQ(c.inbox, QFile::exists(InboxPath()));
    EXPECT_EQ(c.history, int(History().size()));
    if (c.local) {
        EXPECT_EQ(kDocument, ReadAll(LocalPath()));
    }
    // Refused before anything was stored: the record waits in the edit with the decision.
    EXPECT_EQ(c.stored == QLatin1String("P") ? dsEdit : dsBrowse, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelEST_SOLI->AsString());
    EXPECT_FALSE(trace.Contents().contains(kWindowsPassword.toUtf8()));
}

// What ReadAll returns when there is no regular file, which includes the link to a device in the
// row about the unwritable log.
const QByteArray kNoLog = QByteArrayLiteral("<not a file>");
const QByteArray kLogEnviado = QByteArrayLiteral("Correo Enviado Exitosamente\r\n");

// The expected message of rows that end without a box, whether the decision succeeded or ended
// quietly.
QString Nada(PaymentsProcesarFailures&)
{
    return QString();
}

// Read from top to bottom, the rows follow the order of the steps. Up to step 5 the record stays P
// and nothing is touched; from step 7 it is A with its novelty. Archive, mail, log, editor,
// removals and history then turn up one after another, so a row shows where the decision stopped.
// A step moved in the program changes several rows.
INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsProcesarFailures,
    ::testing::Values(
        FallaCaso{"NoFailure", [](PaymentsProcesarFailures&) {}, Nada, "A", true, true, 1, kLogEnviado, 1, false, false, 1},
        FallaCaso{"Step1NotTheResponsible", [](PaymentsProcesarFailures& t) { t.User("COD_EMPL", 556.0); },
                  [](PaymentsProcesarFailures&) { return kNoAutorizado; }, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step1TaskOfAnotherCase",
                  [](PaymentsProcesarFailures& t) {
                      // The record now belongs to case 9005, of another responsible; the task read
                      // when it became current was 9001's, of this user.
                      EXPECT_EQ(QString(), t.Db().Exec(QStringLiteral("UPDATE NM_RUVEL SET CAS_CONT = 9005")));
                      // Opening the records reads the task that goes with them, so the task of
                      // case 9001 has to be put back afterwards to get the outdated state this row
                      // is about.
                      t.Reopen();
                      t.Dm()->QryWfNhtar->Close();
                      t.Dm()->QryWfNhtar->ParamByName(QStringLiteral("P_CAS_CONT")).SetAsInteger(9001);
                      t.Dm()->QryWfNhtar->Open();
                      // The document is made to match the record's new case, so that it gives no
                      // reason to refuse and the responsible alone decides the outcome.
                      t.Dm()->DocumentoVisto.Caso = 9005;
                  },
                  [](PaymentsProcesarFailures&) { return kNoAutorizado; }, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step2NoDocumentViewed", [](PaymentsProcesarFailures& t) { t.Dm()->gStRutaArchivo.clear(); },
                  [](PaymentsProcesarFailures&) { return kNoVisualizado; }, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step2DocumentOfAnotherCase", [](PaymentsProcesarFailures& t) { t.Dm()->DocumentoVisto.Caso = 9005; },
                  [](PaymentsProcesarFailures&) { return kNoVisualizado; }, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step2DocumentOfAnotherEmployee",
                  [](PaymentsProcesarFailures& t) { t.Dm()->DocumentoVisto.Empleado = 1002; },
                  [](PaymentsProcesarFailures&) { return kNoVisualizado; }, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step2DocumentOfAnotherCompany", [](PaymentsProcesarFailures& t) { t.Dm()->DocumentoVisto.Empresa = 2; },
                  [](PaymentsProcesarFailures&) { return kNoVisualizado; }, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step3ConfirmationNo", [](PaymentsProcesarFailures& t) { t.Answers(mrNo, mrOk, kWindowsPassword); },
                  Nada, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step4NoWindowsAccount", [](PaymentsProcesarFailures& t) { t.User("USU_WIND", QVariant()); },
                  [](PaymentsProcesarFailures&) { return kSinUsuarioWindows; }, "P", false, false, 0, kNoLog, 0, true, true,
                  0},
        FallaCaso{"Step5DialogCancelled", [](PaymentsProcesarFailures& t) { t.Answers(mrYes, mrCancel, kWindowsPassword); },
                  Nada, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step5EmptyPasswordAccepted", [](PaymentsProcesarFailures& t) { t.Answers(mrYes, mrOk, QString()); },
                  Nada, "P", false, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step7UploadFails",
                  [](PaymentsProcesarFailures& t) {
                      // A file where the archive folder should go.
                      QFile blocker(t.Service() + QStringLiteral("/archive"));
                      // Opening creates an empty file with the archive folder's name. A folder
                      // cannot be made below a file, so the upload fails, after the record and its
                      // novelty were stored.
                      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                  },
                  [](PaymentsProcesarFailures& t) {
                      return QStringLiteral("No se pudo crear la carpeta %1/archive/1/1001/9001/VNmRuvel.").arg(t.Service());
                  },
                  "A", true, false, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step8TemplateUnreadable",
                  [](PaymentsProcesarFailures& t) {
                      // The query for the template now names a table that does not exist. The
                      // document is already in the archive by then, but no log, mail or removal
                      // follows.
                      EXPECT_EQ(QString(), t.Db().Exec(QStringLiteral("ALTER TABLE GN_INFNO RENAME TO GN_INFNX")));
                  },
                  [](PaymentsProcesarFailures&) {
                      return OnPostgres() ? QStringLiteral("relation \"gn_infno\" does not exist")
                                          : QStringLiteral("no such table: GN_INFNO");
                  },
                  "A", true, true, 0,
                  kNoLog, 0, true, true, 0},
        FallaCaso{"Step9LogCannotBeCreated",
                  [](PaymentsProcesarFailures& t) {
                      ASSERT_TRUE(QDir(t.drive + QStringLiteral("/Velkor/Duvo/nm/wrk")).removeRecursively());
                  },
                  [](PaymentsProcesarFailures& t) {
                      return QStringLiteral("No se puede abrir el archivo \"%1\" para escribir: %2")
                          .arg(t.MailLogPath(), qt_error_string(ENOENT));
                  },
                  "A", true, true, 0, kNoLog, 0, true, true, 0},
        FallaCaso{"Step10NotificationNotSent",
                  [](PaymentsProcesarFailures& t) {
                      EXPECT_EQ(QString(),
                                t.Db().Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = NULL WHERE COD_EMPL = 1001")));
                  },
                  Nada, "A", true, true, 0,
                  QByteArrayLiteral("Problemas Enviando Correo : La c\xe9" "dula: 1001 no tiene parametrizado el campo Mail "
                                    "Box en el Maestro de Empleado.\rRevise por favor.\r\n"),
                  1, false, false, 1},
        FallaCaso{"Step10ErrorWhileTheProgressWindowShows",
                  [](PaymentsProcesarFailures& t) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), t.MailLogPath())); },
                  Nada, "A", true, true, 1, kNoLog, 1, false, false, 1},
        FallaCaso{"Step11LocalCopyCannotBeDeleted",
                  [](PaymentsProcesarFailures& t) { t.atEditor = [&t] { QFile::remove(t.LocalPath()); }; }, Nada, "A", true,
                  true, 1, kLogEnviado, 1, false, false, 1},
        FallaCaso{"Step11StoredCopyCannotBeRemoved",
                  [](PaymentsProcesarFailures& t) {
                      // The protection is set when the editor starts, just ahead of the removal.
                      // The local copy goes first, so it is gone while the stored copy remains,
                      // and the error ends the decision before the history row.
                      t.atEditor = [&t] {
                          if (!t.ProtectInbox()) t.skip = QStringLiteral("a file cannot be made undeletable here");
                      };
                      // Tried once before the decision, to know whether this machine allows it.
                      if (!t.ProtectInbox()) t.skip = QStringLiteral("a file cannot be made undeletable here");
                      // Taken off again, so that the decision itself starts with an ordinary
                      // inbox.
                      t.Unprotect();
                  },
                  [](PaymentsProcesarFailures& t) { return QStringLiteral("No se pudo borrar el documento %1.").arg(t.InboxPath()); },
                  "A", true, true, 1, kLogEnviado, 1, false, true, 0},
        FallaCaso{"Step12HistoryRefused", [](PaymentsProcesarFailures& t) { t.RefuseHistory(false); },
                  [](PaymentsProcesarFailures&) {
                      // A refusal gets this introduction in front of the server's text. In the
                      // next row the call itself throws, and the text of that exception is shown
                      // alone.
                      return QStringLiteral("Error al insertar en el histórico WF_NHTAR. ") + kCR +
                             QStringLiteral("database is locked");
                  },
                  "A", true, true, 1, kLogEnviado, 1, false, false, 0},
        FallaCaso{"Step12HistoryCallFails", [](PaymentsProcesarFailures& t) { t.RefuseHistory(true); },
                  [](PaymentsProcesarFailures&) { return QStringLiteral("El servidor de aplicaciones no responde."); }, "A",
                  true, true, 1, kLogEnviado, 1, false, false, 0}),
    [](const ::testing::TestParamInfo<FallaCaso>& info) { return std::string(info.param.name); });

}  // namespace
