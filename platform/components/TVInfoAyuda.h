#pragma once
// The component package's related-program links (TVInfoAyuda): labels of a record view that
// open a related program of the suite for the record shown.
//
//   AsignarEventosMouseDown(labels, keys)   label i gets the link key keys[i] (a variant array,
//                                           indexed from 0); every earlier registration is dropped.
//                                           A label without a key, or with an empty one, is not a
//                                           link. A registered label is shown as a link (underlined,
//                                           pointing-hand cursor) and a left mouse press on it opens
//                                           its link through Application->Dispatch.
//   CrearLlavesInformacion(llave, campo, label)
//                                           the link of `label` carries the query item
//                                           <llave>=<value of field `campo` of the record shown>;
//                                           the record is the current one of the dataset of the
//                                           label's buddy (QLabel::setBuddy, a TDBEdit). Without a
//                                           buddy, a dataset or the field, the item is left out.
//   A press opens the link. A link key that is a URL ("https://...") opens in the desktop's
//   program for it, the query items added (Enlace). Any other key names a program of the suite by
//   its module file: "VBiEmple.vrlx" under the suite's program folder (TWindowsPaths::
//   SuiteProgramFolder), or a "C:\..." path; the press starts the suite's host on that module
//   (ProgramaRelacionado), with the items as its extra parameters. A module or a host that is not
//   installed is refused with a message that says so.
//   Abrir(label)                            what a press does (through TShellLauncher).

#include "platform/runtime/UnicodeString.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/TComponent.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QLabel;

class TVInfoAyuda : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TVInfoAyuda(TComponent* AOwner = nullptr);
    ~TVInfoAyuda() override;

    void AsignarEventosMouseDown(const QList<QLabel*>& labels, const Variant& linkKeys);
    void CrearLlavesInformacion(const UnicodeString& llave, const UnicodeString& campo, QLabel* label);

    QList<QLabel*> Etiquetas() const;  // the registered labels, in registration order
    UnicodeString LlaveEnlace(QLabel* label) const;  // its link key; empty when not registered
    QUrl Enlace(QLabel* label) const;  // for a URL key; empty for a program of the suite

    // The suite's host started on a related program's module.
    struct TProgramaRelacionado {
        QString Anfitrion;  // the host program: velkor-host in the program folder, beside this
                            // program or on PATH
        QString Modulo;  // the module's file
        QStringList Argumentos;  // --module, the logon's user, company, database (and server), --params
    };
    // Raises EInOutError when the module or the host is not installed.
    TProgramaRelacionado ProgramaRelacionado(QLabel* label) const;
    // The label's query items as the host's extra parameters: "<llave>=<value>" items separated by
    // a blank, quoted when they hold one (a double quote cannot travel and is left out).
    UnicodeString ParametrosAdicionales(QLabel* label) const;

    void Abrir(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TLlave {
        UnicodeString Llave;
        UnicodeString Campo;
    };
    struct TEnlace {
        QPointer<QLabel> Label;
        UnicodeString LinkKey;
        QList<TLlave> Llaves;
        bool WasUnderlined = false;
        bool HadCursor = false;
        Qt::CursorShape Cursor = Qt::ArrowCursor;
    };

    // The label's items with the values of the record shown: <llave, value>.
    QList<QPair<QString, QString>> Valores(const TEnlace& link) const;
    TEnlace* Find(QLabel* label);
    const TEnlace* Find(QLabel* label) const;
    void Release(TEnlace& link);

    QList<TEnlace> FEnlaces;
};
