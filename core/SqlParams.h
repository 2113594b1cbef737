/*
 * Collects the values in two independent lists, positional and named; add() and bind() append to
 * them and return the object, so calls can be chained.
 */
#pragma once
// Values bound to a statement: by position ('?') or by name (':name').
#include <QString>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <utility>

class SqlParams {
public:
    SqlParams() = default;
    SqlParams(std::initializer_list<QVariant> positional) : positional_(positional) {}
    explicit SqlParams(QVariantList positional) : positional_(std::move(positional)) {}

    SqlParams& add(const QVariant& value)
    {
        positional_ << value;
        return *this;
    }
    // name with or without the leading ':'
    SqlParams& bind(const QString& name, const QVariant& value)
    {
        // Names are stored with the colon, whichever way they were given. Binding a name twice
        // keeps both entries, in call order, instead of replacing the first.
        named_.append({name.startsWith(u':') ? name : u':' + name, value});
        return *this;
    }

    bool isEmpty() const { return positional_.isEmpty() && named_.isEmpty(); }
    const QVariantList& positional() const { return positional_; }
    const QVector<std::pair<QString, QVariant>>& named() const { return named_; }

private:
    QVariantList positional_;
    QVector<std::pair<QString, QVariant>> named_;
};
