// A real HTTPS server on 127.0.0.1 for the update check's network tests.
//
// Each instance makes its own throwaway CA and a certificate for
// localhost/127.0.0.1 with the openssl command, and runs Python's
// http.server behind ssl on an ephemeral port, serving files from its own
// temporary directory. The server is killed and the directory removed when
// the instance goes away.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "quillet/core/result.hpp"

namespace quillet::update_test {

class LoopbackHttpsServer {
 public:
  static core::Result<std::unique_ptr<LoopbackHttpsServer>> start();
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  // `path` answers 200 with `body`; unknown paths get http.server's 404 page.
  void serve(const std::string& path, const std::string& body);
  // `path` answers `status` with `body`.
  void serve_with_status(const std::string& path, int status, const std::string& body);
  // `path` answers 200 but the connection closes before all of `body` is sent.
  void serve_truncated(const std::string& path, const std::string& body);
  // `from` answers 302 with a Location of `to`.
  void redirect(const std::string& from, const std::string& to);

  std::string host() const;  // "localhost:<port>"
  std::string url(const std::string& path) const;
  const std::string& ca_pem() const { return ca_pem_; }              // the server's roots
  const std::string& other_ca_pem() const { return other_ca_pem_; }  // roots it is not under

 private:
  LoopbackHttpsServer() = default;
  void add_route(const std::string& line);
  std::filesystem::path file_for(const std::string& path) const;

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string ca_pem_;
  std::string other_ca_pem_;
};

// A loopback port nothing listens on (bound once, then released).
core::Result<int> unused_loopback_port();

}  // namespace quillet::update_test
