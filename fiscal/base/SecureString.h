#pragma once
// Bytes that must not linger in memory: PFX contents and passwords. Every
// buffer the value ever occupied is overwritten before it is released, and a
// move wipes the source.
#include <openssl/crypto.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace qvfiscal {

template <class T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U> WipingAllocator(const WipingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept
    {
        OPENSSL_cleanse(p, n * sizeof(T));
        ::operator delete(p);
    }
    template <class U> bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

class SecureString {
public:
    using Storage = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

    SecureString() = default;
    explicit SecureString(std::string_view v) : s_(v.data(), v.size()) {}
    // Taking a plain string copies it into wiped storage; the caller's copy
    // stays the caller's to clear.
    SecureString(const std::string& v) : s_(v.data(), v.size()) {}
    SecureString(const char* v) : SecureString(std::string_view(v ? v : "")) {}
    SecureString& operator=(std::string_view v)
    {
        assign(v);
        return *this;
    }
    SecureString& operator=(const std::string& v) { return *this = std::string_view(v); }
    SecureString& operator=(const char* v) { return *this = std::string_view(v ? v : ""); }
    SecureString(const SecureString& o) : s_(o.s_) {}
    SecureString(SecureString&& o) noexcept : s_(o.s_) { o.wipe(); }
    SecureString& operator=(const SecureString& o)
    {
        if (this != &o)
            assign(o.view());
        return *this;
    }
    SecureString& operator=(SecureString&& o) noexcept
    {
        if (this != &o) {
            assign(o.view());
            o.wipe();
        }
        return *this;
    }
    ~SecureString() { wipe(); }

    void assign(std::string_view v)
    {
        wipe();
        s_.assign(v.data(), v.size());
    }
    // Growing goes through a fresh buffer so that the old one is wiped, not
    // just released.
    void append(std::string_view v)
    {
        Storage n;
        n.reserve(s_.size() + v.size());
        n.append(s_).append(v.data(), v.size());
        wipe();
        s_.swap(n);
    }
    void clear() { wipe(); }

    std::string_view view() const { return {s_.data(), s_.size()}; }
    const char* data() const { return s_.data(); } // always NUL-terminated
    char* data() { return s_.data(); }
    std::size_t size() const { return s_.size(); }
    bool empty() const { return s_.empty(); }
    void resize(std::size_t n)
    {
        if (n <= s_.capacity()) {
            s_.resize(n);
            return;
        }
        Storage t;
        t.reserve(n);
        t.append(s_).resize(n);
        wipe();
        s_.swap(t);
    }

    friend bool operator==(const SecureString& a, const SecureString& b)
    {
        return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
    }

private:
    // Overwrites the whole buffer, also the part beyond the current size
    // (a short value lives inside the object, where no allocator sees it).
    void wipe() noexcept
    {
        s_.resize(s_.capacity());
        OPENSSL_cleanse(s_.data(), s_.size());
        s_.clear();
    }

    Storage s_;
};

// The whole file (a PFX) read straight into wiped memory; raises
// EQvDFeException "Arquivo: <path> não encontrado" when it cannot be opened.
SecureString LerArquivoSecreto(const std::string& caminho);

} // namespace qvfiscal
