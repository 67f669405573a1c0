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
//   Enlace(label)                           what a press opens: the link key as a URL when it has
//                                           a scheme, else a local file ("C:\..." mapped by
//                                           TWindowsPaths, a relative path from the working folder),
//                                           with the query items added.
//   Abrir(label)                            what a press does: opens Enlace(label) through
//                                           TShellLauncher's OpenUrl hook, or the desktop's handler.

#include "platform/runtime/UnicodeString.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/TComponent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QLabel;

class TVInfoAyuda : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TVInfoAyuda(TComponent* AOwner = nullptr);
    ~TVInfoAyuda() override;

    void AsignarEventosMouseDown(const QList<QLabel*>& labels, const Variant& linkKeys);
    void CrearLlavesInformacion(const UnicodeString& llave, const UnicodeString& campo, QLabel* label);

    QList<QLabel*> Etiquetas() const;               // the registered labels, in registration order
    UnicodeString LlaveEnlace(QLabel* label) const; // its link key; empty when not registered
    QUrl Enlace(QLabel* label) const;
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

    TEnlace* Find(QLabel* label);
    const TEnlace* Find(QLabel* label) const;
    void Release(TEnlace& link);

    QList<TEnlace> FEnlaces;
};
