#pragma once
/// A TLS server identity for loopback tests: a fresh key and a self-signed certificate for 127.0.0.1.
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace eng::test {

/// The TLS library is opened and its functions are looked up at run time, so the test programs need no link
/// of their own. Available() is false when the library or a function is missing.
class SelfSignedTls {
public:
    SelfSignedTls() {
        if (!LoadFunctions()) return;
        _key = _.EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        _cert = _.X509_new();
        X509* cert = _cert;
        if (!_key || !cert) return;
        _.X509_set_version(cert, 2);
        _.ASN1_INTEGER_set(_.X509_get_serialNumber(cert), 1);
        _.X509_gmtime_adj(_.X509_getm_notBefore(cert), -3600);
        _.X509_gmtime_adj(_.X509_getm_notAfter(cert), 3600);
        _.X509_set_pubkey(cert, _key);
        X509_NAME* name = _.X509_get_subject_name(cert);
        _.X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        _.X509_set_issuer_name(cert, name);
        // The name matches, so only the untrusted issuer can make a client refuse it.
        X509V3_CTX context{};
        _.X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san = _.X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        if (san) {
            _.X509_add_ext(cert, san, -1);
            _.X509_EXTENSION_free(san);
        }
        if (_.X509_sign(cert, _key, _.EVP_sha256()) <= 0) return;
        _ctx = _.SSL_CTX_new(_.TLS_server_method());
        if (!_ctx || _.SSL_CTX_use_certificate(_ctx, cert) != 1 || _.SSL_CTX_use_PrivateKey(_ctx, _key) != 1)
            return;
        _ready = true;
    }
    ~SelfSignedTls() {
        if (_ctx) _.SSL_CTX_free(_ctx);
        if (_cert) _.X509_free(_cert);
        if (_key) _.EVP_PKEY_free(_key);
    }
    SelfSignedTls(const SelfSignedTls&) = delete;
    SelfSignedTls& operator=(const SelfSignedTls&) = delete;

    bool Available() const { return _ready; }

    /// A server-side session on an accepted socket; null when the handshake fails (the client refused it).
    SSL* Accept(int fd) const {
        SSL* ssl = _.SSL_new(_ctx);
        if (!ssl) return nullptr;
        _.SSL_set_fd(ssl, fd);
        if (_.SSL_accept(ssl) == 1) return ssl;
        _.SSL_free(ssl);
        return nullptr;
    }
    int Read(SSL* ssl, char* buffer, int size) const { return _.SSL_read(ssl, buffer, size); }
    int Write(SSL* ssl, const std::string& text) const {
        return _.SSL_write(ssl, text.data(), int(text.size()));
    }
    void Close(SSL* ssl) const {
        _.SSL_shutdown(ssl);
        _.SSL_free(ssl);
    }

private:
#define QH_TLS_FUNCTIONS(X)                                                                                  \
    X(EVP_PKEY_Q_keygen)                                                                                     \
    X(EVP_PKEY_free)                                                                                         \
    X(X509_new)                                                                                              \
    X(X509_free)                                                                                             \
    X(X509_set_version) X(X509_get_serialNumber) X(ASN1_INTEGER_set) X(X509_getm_notBefore)                  \
        X(X509_getm_notAfter) X(X509_gmtime_adj) X(X509_set_pubkey) X(X509_get_subject_name)                 \
            X(X509_NAME_add_entry_by_txt) X(X509_set_issuer_name) X(X509V3_set_ctx) X(X509V3_EXT_conf_nid)   \
                X(X509_add_ext) X(X509_EXTENSION_free) X(X509_sign) X(EVP_sha256) X(TLS_server_method)       \
                    X(SSL_CTX_new) X(SSL_CTX_free) X(SSL_CTX_use_certificate) X(SSL_CTX_use_PrivateKey)      \
                        X(SSL_new) X(SSL_free) X(SSL_set_fd) X(SSL_accept) X(SSL_read) X(SSL_write)          \
                            X(SSL_shutdown)
#define QH_TLS_DECLARE(fn) decltype(&::fn) fn = nullptr;
    struct Functions {
        QH_TLS_FUNCTIONS(QH_TLS_DECLARE)
    };
#define QH_TLS_LOAD(fn)                                                                                      \
    _.fn = reinterpret_cast<decltype(&::fn)>(dlsym(library, #fn));                                           \
    if (!_.fn) return false;
    bool LoadFunctions() {
        // Found through the TLS library's handle, the crypto library it depends on answers too.
        void* library = dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        QH_TLS_FUNCTIONS(QH_TLS_LOAD)
        return true;
    }
#undef QH_TLS_LOAD
#undef QH_TLS_DECLARE
#undef QH_TLS_FUNCTIONS

    Functions _;
    EVP_PKEY* _key = nullptr;
    X509* _cert = nullptr;
    SSL_CTX* _ctx = nullptr;
    bool _ready = false;
};

} // namespace eng::test
