#pragma once
// The owning list behind every repeating group of the NF-e model (items,
// payments, volumes, referenced notes...). Items live on the heap, so a
// reference returned by New stays valid while later items are added.
// Copying a list copies every item (the copy shares nothing); comparing two
// lists compares their items one by one.
#include "fiscal/base/QvException.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace qvfiscal {

template <class T> class OwningList {
public:
    using value_type = T;

    OwningList() = default;
    OwningList(const OwningList& origem) { CopiaDe(origem); }
    OwningList& operator=(const OwningList& origem)
    {
        if (this != &origem) {
            std::vector<std::unique_ptr<T>> antigos;
            antigos.swap(itens_);
            CopiaDe(origem);
        }
        return *this;
    }
    OwningList(OwningList&&) noexcept = default;
    OwningList& operator=(OwningList&&) noexcept = default;
    ~OwningList() = default;

    // Appends a new item with its class's defaults and returns it.
    T& New()
    {
        itens_.push_back(std::make_unique<T>());
        return *itens_.back();
    }
    T& Add() { return New(); }
    // A new item at position indice (0 to Count).
    T& Insert(int indice)
    {
        if (indice < 0 || indice > Count())
            throw EListError::IndiceForaDosLimites(indice);
        return **itens_.insert(itens_.begin() + indice, std::make_unique<T>());
    }

    T& Items(int indice) { return *itens_[Verifica(indice)]; }
    const T& Items(int indice) const { return *itens_[Verifica(indice)]; }
    T& operator[](int indice) { return Items(indice); }
    const T& operator[](int indice) const { return Items(indice); }

    int Count() const { return static_cast<int>(itens_.size()); }
    bool Vazia() const { return itens_.empty(); }
    void Delete(int indice) { itens_.erase(itens_.begin() + Verifica(indice)); }
    void Clear() { itens_.clear(); }
    // Replaces the contents by copies of the items of origem.
    void Assign(const OwningList& origem) { *this = origem; }

    bool operator==(const OwningList& outra) const
    {
        if (itens_.size() != outra.itens_.size())
            return false;
        for (std::size_t i = 0; i < itens_.size(); ++i)
            if (!(*itens_[i] == *outra.itens_[i]))
                return false;
        return true;
    }

    // Iteration over the items themselves (for range-for).
    template <class Item, class Base> class Iterador {
    public:
        explicit Iterador(Base it) : it_(it) {}
        Item& operator*() const { return **it_; }
        Item* operator->() const { return it_->get(); }
        Iterador& operator++()
        {
            ++it_;
            return *this;
        }
        bool operator==(const Iterador& o) const { return it_ == o.it_; }

    private:
        Base it_;
    };
    using iterator = Iterador<T, typename std::vector<std::unique_ptr<T>>::iterator>;
    using const_iterator = Iterador<const T, typename std::vector<std::unique_ptr<T>>::const_iterator>;
    iterator begin() { return iterator(itens_.begin()); }
    iterator end() { return iterator(itens_.end()); }
    const_iterator begin() const { return const_iterator(itens_.begin()); }
    const_iterator end() const { return const_iterator(itens_.end()); }

private:
    std::size_t Verifica(int indice) const
    {
        if (indice < 0 || indice >= Count())
            throw EListError::IndiceForaDosLimites(indice);
        return static_cast<std::size_t>(indice);
    }
    void CopiaDe(const OwningList& origem)
    {
        itens_.reserve(origem.itens_.size());
        for (const auto& item : origem.itens_)
            itens_.push_back(std::make_unique<T>(*item));
    }

    std::vector<std::unique_ptr<T>> itens_;
};

} // namespace qvfiscal
