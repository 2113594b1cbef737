#pragma once
// The settings window on an empty shop (both engines): a window made for the
// test, its tabs found by objectName, controls filled as an operator would,
// and what the rows hold afterwards.
#include "core/SecretStore.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "payments/udmfiscal.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsPage.h"
#include "settings/uconfigdados.h"
#include "tests/pos/StartupFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace qvtest {

class SettingsEngines : public StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        if (!HasDm())
            return;
        // The single rows, as the first start leaves them.
        for (const char* t : {"sistema", "confignf"})
            dm().dbdados.Exec(QStringLiteral("insert into %1 default values").arg(QString::fromLatin1(t)));
        dm().dblocal.Exec(QStringLiteral("delete from path"));
        dm().dblocal.Exec(QStringLiteral("insert into path default values"));
        // Dialogs nobody expects are refused quietly; a test that looks at
        // them opens a scope of its own.
        quietos_ = std::make_unique<DialogResponderScope>();
    }
    void TearDown() override
    {
        form_.reset();
        quietos_.reset();
        StartupEngines::TearDown();
    }

    Tfrmconfigdados& janela()
    {
        if (!form_)
            form_ = std::make_unique<Tfrmconfigdados>();
        return *form_;
    }
    void novaJanela() { form_.reset(); }

    template <class T = QWidget> T* controle(const char* nome)
    {
        T* w = janela().findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    SettingsPage& pagina(const char* aba)
    {
        SettingsPage* p = janela().Pagina(QString::fromLatin1(aba));
        EXPECT_NE(p, nullptr) << aba;
        return *p;
    }

    // What an operator leaves in a control: text, a tick, an item.
    static void preencher(QWidget* w, const QVariant& valor)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(valor.toString());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setChecked(valor.toBool());
        else
            BindingValues::setIndex(w, valor.toInt());
    }
    // What a control shows: its text, "true"/"false", or the item index.
    static QString mostrado(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        return QString::number(BindingValues::index(w));
    }
    // The stored value of a settings column.
    QVariant guardado(const char* tabela, const char* coluna)
    {
        Database& db = QLatin1String(tabela) == QLatin1String("path") ? dm().dblocal : dm().dbdados;
        return db.SelectValue(
            QStringLiteral("select %1 from %2").arg(QString::fromLatin1(coluna), QString::fromLatin1(tabela)));
    }

    // The tab (page) a control belongs to.
    static QString abaDe(QWidget* w)
    {
        while (w && !qobject_cast<SettingsPage*>(w))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    std::unique_ptr<Tfrmconfigdados> form_;
    std::unique_ptr<DialogResponderScope> quietos_;
};

// The same with the fiscal data module (its pin pad, PIX provider and the
// payment screen use it).
class SettingsFiscalEngines : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        SetDmfiscal(dmfiscal_.get());
    }
    void TearDown() override
    {
        novaJanela();
        SetDmfiscal(nullptr);
        dmfiscal_.reset();
        SettingsEngines::TearDown();
    }
    std::unique_ptr<Tdmfiscal> dmfiscal_;
};

} // namespace qvtest
