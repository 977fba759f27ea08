/*
 * Runs a Python HTTPS server as a child process and steers it through files. start() makes a
 * temporary directory, generates the certificates there, spawns the server and learns its port
 * from the child's standard output. From then on the two processes share only that directory: the
 * serve and redirect methods write bodies under site/ and lines to the routes file, which the
 * server looks up per request, so changes apply without a restart. The destructor ends the child
 * before it deletes the directory.
 */
#include "loopback_https_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the server
// inherits the test's environment.
extern char** environ;

namespace quillet::update_test {
namespace {

namespace fs = std::filesystem;

// Two unrelated roots; the server's certificate is issued by the first.
constexpr const char* MAKE_CERTIFICATES = R"(set -e
root() {
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -keyout "$1.key" -out "$1.pem" -subj "/CN=$2" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
}
root ca "quillet test root"
root other-ca "quillet unrelated root"
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -keyout server.key -out server.csr -subj /CN=localhost
printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
  extendedKeyUsage=serverAuth subjectAltName=DNS:localhost,IP:127.0.0.1 \
  subjectKeyIdentifier=hash authorityKeyIdentifier=keyid >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
  -extfile server.ext -out server.pem
)";

// Serves site/; the routes file, read on every request, overrides paths:
//   redirect PATH TARGET | status PATH CODE | truncate PATH
constexpr const char* SERVER = R"(import http.server, os, ssl, sys

base = sys.argv[1]
site = os.path.join(base, "site")

def route_for(path):
    try:
        with open(os.path.join(base, "routes")) as routes:
            for line in routes:
                words = line.split()
                if len(words) >= 2 and words[1] == path:
                    return words
    except FileNotFoundError:
        pass
    return None

class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=site, **kwargs)

    def do_GET(self):
        route = route_for(self.path)
        if route is None:
            return super().do_GET()
        if route[0] == "redirect":
            self.send_response(302)
            self.send_header("Location", route[2])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(os.path.join(site, self.path.lstrip("/")), "rb") as f:
            body = f.read()
        self.send_response(int(route[2]) if route[0] == "status" else 200)
        self.send_header("Content-Type", "application/json")
        length = len(body) + (100 if route[0] == "truncate" else 0)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def log_message(self, format, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(base, "server.pem"), os.path.join(base, "server.key"))
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// A file that cannot be opened reads as an empty string, so an error message that appends a log
// still works when the log was never written.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parent directories are created first, so a served path may have several levels. The temporary
// stream is closed at the end of its statement, which means the text is written out before the
// caller goes on to add a route for it.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the port line the server prints once it listens; EOF means it died.
core::Result<int> read_port_line(int fd) {
  std::string line;
  for (;;) {
    // The timeout applies to each byte, not to the whole line, as poll is called again for every
    // character.
    pollfd ready{fd, POLLIN, 0};
    // Only a guard against a server that hangs instead of starting.
    if (poll(&ready, 1, 60'000) <= 0) return core::make_error("no port line from the server");
    char c;
    const ssize_t n = read(fd, &c, 1);
    // Zero is end of file, which arrives once no process holds the write end any more. That relies
    // on the caller having closed its own copy before calling.
    if (n <= 0) return core::make_error("the server exited before listening");
    if (c == '\n') break;
    line += c;
  }
  try {
    // std::stoi throws when the line does not start with a number or the number does not fit an
    // int. Both become an error result that quotes the line.
    return std::stoi(line);
  } catch (const std::exception&) {
    return core::make_error("unexpected port line: " + line);
  }
}

}  // namespace

core::Result<std::unique_ptr<LoopbackHttpsServer>> LoopbackHttpsServer::start() {
  // The constructor is private, so std::make_unique cannot be used. Owning the object from the
  // start means that every early return below runs the destructor, which cleans up whatever exists
  // by then.
  std::unique_ptr<LoopbackHttpsServer> server(new LoopbackHttpsServer());
  std::string dir_template = (fs::temp_directory_path() / "quillet-update-test-XXXXXX").string();
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer. dir_ is set only after
  // it succeeds; on failure it stays empty and the destructor removes nothing.
  if (mkdtemp(dir_template.data()) == nullptr) return core::make_error("mkdtemp failed");
  server->dir_ = dir_template;
  const fs::path& dir = server->dir_;
  fs::create_directories(dir / "site");

  write_file(dir / "make-certificates.sh", MAKE_CERTIFICATES);
  // The script uses relative names, so it has to run inside the directory. Its output goes to a
  // log, which becomes the error text if a command fails.
  const std::string make = "cd '" + dir.string() + "' && sh make-certificates.sh >openssl.log 2>&1";
  if (std::system(make.c_str()) != 0) {
    return core::make_error("openssl failed: " + read_file(dir / "openssl.log"));
  }
  server->ca_pem_ = read_file(dir / "ca.pem");
  server->other_ca_pem_ = read_file(dir / "other-ca.pem");

  write_file(dir / "server.py", SERVER);
  int out[2];
  if (pipe(out) != 0) return core::make_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added. The write end must be copied to
  // standard output before both original pipe descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  const std::string log = (dir / "server.log").string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Debian's interpreter, whatever else is first on PATH.
  const std::string python = "/usr/bin/python3";
  const std::string script = (dir / "server.py").string();
  const std::string base = dir.string();
  // posix_spawn takes pointers to non-const char but does not modify the strings, hence the casts.
  // The named strings must outlive the call, since argv only points into them.
  char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                  const_cast<char*>(base.c_str()), nullptr};
  const int spawned = posix_spawn(&server->pid_, python.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end before reading. Otherwise the pipe would stay open after
  // the child died, and read_port_line would wait for its timeout instead of seeing end of file.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    // The pid is unspecified after a failed spawn. Resetting it keeps the destructor from
    // signalling a process that is not ours.
    server->pid_ = -1;
    return core::make_error("could not start /usr/bin/python3");
  }
  auto port = read_port_line(out[0]);
  // The port is the only thing the script prints, so the pipe has no further use.
  close(out[0]);
  // The child's standard error goes to this log, so a Python traceback ends up in the test's
  // failure message.
  if (!port.ok()) return core::make_error(port.error() + ": " + read_file(dir / "server.log"));
  server->port_ = *port;
  return server;
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  // The guard matters because kill with a pid of -1 signals every process the caller is allowed
  // to. Waiting afterwards reaps the child and makes sure it is gone before its directory is
  // deleted.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // The overload taking an error code reports failures there instead of throwing a filesystem
  // error out of a destructor.
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

fs::path LoopbackHttpsServer::file_for(const std::string& path) const {
  // Leading slashes are stripped because joining an absolute path with / would discard dir_ /
  // "site". "/a/b.json" becomes site/a/b.json under dir_. The path needs at least one character
  // other than a slash, or substr throws std::out_of_range.
  return dir_ / "site" / path.substr(path.find_first_not_of('/'));
}

void LoopbackHttpsServer::add_route(const std::string& line) {
  // Lines are only ever appended, and the server takes the first one whose path matches, so a
  // second route for the same path has no effect. The server splits lines at whitespace, so paths
  // and targets must not contain any.
  std::ofstream(dir_ / "routes", std::ios::app) << line << '\n';
}

void LoopbackHttpsServer::serve(const std::string& path, const std::string& body) {
  write_file(file_for(path), body);
}

void LoopbackHttpsServer::serve_with_status(const std::string& path, int status,
                                            const std::string& body) {
  // The body is written before its route, so a request cannot find the route while the file is
  // still missing.
  write_file(file_for(path), body);
  add_route("status " + path + " " + std::to_string(status));
}

void LoopbackHttpsServer::serve_truncated(const std::string& path, const std::string& body) {
  write_file(file_for(path), body);
  // For this route the server announces 100 bytes more than the body has, sends the whole body and
  // closes. A body of 150 bytes is announced as 250.
  add_route("truncate " + path);
}

void LoopbackHttpsServer::redirect(const std::string& from, const std::string& to) {
  // `to` is sent unchanged as the Location, so a path or a full URL will do. `from` needs no file,
  // because the server answers a redirect before it opens one.
  add_route("redirect " + from + " " + to);
}

std::string LoopbackHttpsServer::host() const { return "localhost:" + std::to_string(port_); }

std::string LoopbackHttpsServer::url(const std::string& path) const {
  return "https://" + host() + path;
}

core::Result<int> unused_loopback_port() {
  // The zeroed address leaves sin_port at 0, which asks the kernel to pick a free port;
  // getsockname then tells which one. The port stays -1 if either call fails, so the socket is
  // closed in one place before the error is reported.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return core::make_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  if (port < 0) return core::make_error("bind failed");
  return port;
}

}  // namespace quillet::update_test
