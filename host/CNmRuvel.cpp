#include "host/CNmRuvel.h"

#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TStringList.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"

#include <utility>

#ifndef VNM_PUBLIC_KEY_TOKEN
#error "VNM_PUBLIC_KEY_TOKEN (16 lower-case hexadecimal digits) comes from the build settings"
#endif

TfrmFormaMaestro* gFrmPrincipal = nullptr;

namespace CNmRuvel {
const char16_t ServerGuidNet[] = u"{8E6D5C5E-5103-45B2-AB9A-A3831E1E16DD}";
const char16_t ServerNameNet[] = u"VNmRuvelBD.VNmRuvel";
const char16_t PublicKeyToken[] = u"" VNM_PUBLIC_KEY_TOKEN;
}  // namespace CNmRuvel

namespace {
// Begins with "AND" once its letters a to z are made capitals (no other letter changes case).
bool BeginsWithAnd(const QString& item)
{
    if (item.size() < 3) return false;
    auto capital = [&item](qsizetype i) {
        const char16_t c = item.at(i).unicode();
        return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    };
    return capital(0) == u'A' && capital(1) == u'N' && capital(2) == u'D';
}

template <class T> void FreeAndNil(T*& reference)
{
    T* object = reference;
    reference = nullptr;
    delete object;
}
}  // namespace

void CrearFormularios()
{
    // The main window's creation uses the payment data module's datasets: that module comes first.
    Application->CreateForm(DtmNmRuvel);
    Application->CreateForm(DtmCorreos);
    Application->CreateForm(FrmNmRuvel);
    Application->CreateForm(FrmUsuario);
    Application->CreateForm(RptNmRuvel);
    Application->CreateForm(Captura);
    gFrmPrincipal = FrmNmRuvel;
}

// Items are blank-separated words and double-quoted phrases. S is read through a window [b, e)
// on its text: taking W off the front of S (W always is the front) moves b, trimming moves both
// ends. Positions are not limited to 16 bits: a text of any length is split in full.
//
// A quote that is not the first character of the rest (inside or right after a word) ends the
// word before it, like a blank; the next pass then starts at the quote and reads a phrase. So
// ab"c d"e gives ab, "c d" and e: no character is lost.
void SepararParametros(UnicodeString& S)
{
    TStringList* previous = gSlParams;
    gSlParams = new TStringList;
    delete previous;  // the base package reads gSlParams when it needs it and keeps no copy

    const QString text = S;
    qsizetype b = 0;
    qsizetype e = text.size();
    auto trimS = [&] {
        while (b < e && text.at(b).unicode() <= 32) ++b;
        while (e > b && text.at(e - 1).unicode() <= 32) --e;
    };
    auto trimmedSIsEmpty = [&] {
        for (qsizetype i = b; i < e; ++i)
            if (text.at(i).unicode() > 32) return false;
        return true;
    };

    while (!trimmedSIsEmpty()) {
        // Until a blank or quote ends it, W is the front of S, so the trimmed W equals the trimmed
        // S exactly when W reaches S's last character above code 32.
        qsizetype lastChar = e - 1;
        while (text.at(lastChar).unicode() <= 32) --lastChar;
        const qsizetype length = e - b;  // the length of S at the start of the pass
        for (qsizetype i = 0; i < length; ++i) {
            const QChar c = text.at(b + i);
            if (c == u'"' && i == 0) {
                ++b;  // the opening quote
                const qsizetype closing = text.indexOf(u'"', b);
                if (closing >= 0 && closing < e) {
                    gSlParams->Add(Trim(text.mid(b, closing - b)));
                    b = closing + 1;
                } else {
                    gSlParams->Add(QString());
                }
                trimS();
                break;
            }
            const bool separator = c == u' ' || c == u'"';
            if (separator || b + i == lastChar) {
                const qsizetype wordLength = separator ? i : i + 1;
                gSlParams->Add(Trim(text.mid(b, wordLength)));
                b += wordLength;
                trimS();
                break;
            }
        }
    }

    // Every "AND" item leaves the list, and the lowest-placed one ends in S: one pass that keeps
    // the other items in order, never a deletion from the middle of the list.
    S.clear();
    bool andFound = false;
    QStringList& items = gSlParams->List();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (BeginsWithAnd(items.at(i))) {
            if (!andFound) S = items.at(i);
            andFound = true;
        } else {
            if (kept != i) items[kept] = std::move(items[i]);
            ++kept;
        }
    }
    items.resize(kept);
}

namespace CNmRuvel {

uintptr_t VNuLoadDll(const UnicodeString& protocolo, const UnicodeString& alias, const UnicodeString& servidor,
                     const UnicodeString& usuario, const UnicodeString& password, const UnicodeString& empresa,
                     const UnicodeString& parametros, const UnicodeString& versionFecha)
{
    gStParSrv = servidor;
    gStParUsu = usuario;
    gStParPas = password;
    gStParEmp = empresa;
    gStParHpv = parametros;
    gStAliasCnx = alias;

    if (!Trim(gStParHpv).isEmpty()) SepararParametros(gStParHpv);

    gStProtocolo = protocolo;

    gStServerGUID = QStringLiteral("{B7E5A294-38F7-490E-807C-58303A87C39C}");
    gStServerName = QStringLiteral("VNmRuvel.VNmRuvelDmr");
    gStServerGUIDNet = QString::fromUtf16(ServerGuidNet);
    gStServerNameNet = QString::fromUtf16(ServerNameNet);
    gStPublicKeyToken = QString::fromUtf16(PublicKeyToken);

    // Split at the first ";" only: a further ";" belongs to the date.
    const qsizetype separator = versionFecha.indexOf(u';');
    gStVersionCliente = separator < 0 ? versionFecha : versionFecha.left(separator);
    gStFechaCliente = separator < 0 ? QString() : versionFecha.mid(separator + 1);

    CrearFormularios();

    return uintptr_t(gFrmPrincipal->Handle());
}

void VNuUnLoadDll()
{
    if (FrmNmRuvel) {
        // Released whatever the close does; a failure of the close then reaches the host.
        TFrmNmRuvel* form = FrmNmRuvel;
        auto release = [form] {
            FrmNmRuvel = nullptr;
            gFrmPrincipal = nullptr;
            delete form;
        };
        try {
            form->CloseForRelease();
        } catch (...) {
            release();
            throw;
        }
        release();
    }
    FreeAndNil(FrmUsuario);
    FreeAndNil(Captura);
    FreeAndNil(RptNmRuvel);
    FreeAndNil(DtmCorreos);
    FreeAndNil(DtmNmRuvel);
}

void CambiarAltura(int32_t alto)
{
    if (gFrmPrincipal) gFrmPrincipal->CambiarAltura(alto);
}

void CambiarTamano(int32_t ancho, int32_t alto)
{
    if (gFrmPrincipal) gFrmPrincipal->CambiarTamano(ancho, alto);
}

void CambiarTamanoW(const UnicodeString& ancho, const UnicodeString& alto)
{
    if (!gFrmPrincipal) return;
    const int32_t a = StrToInt(ancho);
    const int32_t b = StrToInt(alto);
    CambiarTamano(a, b);
}

}  // namespace CNmRuvel
