// Writes one file per message kind into the fuzzer's corpus folder, so the fuzzer starts from
// well-formed messages and spends its time on the interesting edges.
#include <cstdio>
#include <fstream>
#include <string>

#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/ServerCodec.h"

using namespace smk;
using namespace smk::wire;

namespace {
// Writes one encoded message as a file of its raw bytes, in binary mode so that no byte is
// translated as a line ending. The folder must exist already, since an ofstream creates files but
// not directories.
void Write(const std::string& dir, const std::string& name, const std::optional<std::vector<uint8_t>>& bytes) {
    // A message the encoder gives no bytes for leaves no file. The caller has used up its number
    // by then, so the names skip it.
    if (!bytes) return;
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<uint8_t> car(69, 7);  // a car state's length; the room never reads inside it
    // One argument of each of six types, so both RPC messages below carry a mixed list.
    const std::vector<RpcValue> params{true, int32_t{7}, 1.5f, std::string("Ann"), Vector3{1, 2, 3}, Quaternion{}};
    // Both lambdas count with this one number, so it runs on from client to server: the client
    // messages become client0 to client13 and the server messages server14 to server29. Inserting
    // a message renames the files after it.
    int n = 0;
    auto c = [&](const ClientMessage& m) { Write(dir, "client" + std::to_string(n++), EncodeClient(m)); };
    auto s = [&](const ServerMessage& m) { Write(dir, "server" + std::to_string(n++), EncodeServer(m)); };
    c(Hello{kProtocolVersion, "Ann", "ann-42"});
    c(SetNickname{"Bob"});
    c(JoinLobby{});
    c(CreateRoom{"Room/Elite", RoomOptions{true, true, 8}});
    c(JoinRoom{"Room/Elite"});
    c(JoinOrCreateRoom{"Room/Elite", RoomOptions{}});
    c(SetRoomProperties{false, true});
    c(LoadScene{"Online"});
    c(Instantiate{1001, "Cars/Sport", {1, 2, 3}, {}, 0});
    c(Destroy{1001});
    c(Rpc{1001, "RPC_AssignPlayerName", RpcTarget::OthersBuffered, params});
    c(State{1001, 5, 1000, car});
    c(KickPlayer{2, true});
    c(ClockPing{77});
    s(Welcome{kProtocolVersion});
    s(RoomList{{RoomInfo{"A/Elite", true, true, 3, 8, false}, RoomInfo{"B", false, true, 0, 0, true}}});
    s(JoinedRoom{true, RoomInfo{"A", true, true, 2, 8, false}, 2, 1, {{1, "Ann", false}, {2, "Bob", true}}});
    s(JoinFailed{{RoomOperation::Join, JoinFailReason::RoomFull, "A"}});
    s(PlayerEntered{{3, "Cat", false}});
    s(PlayerLeft{3});
    s(MasterSwitched{2});
    s(RoomProperties{true, false});
    s(Instantiated{1, Instantiate{1001, "Cars/Sport", {}, {}, 3}});
    s(Destroyed{1001});
    s(RpcRelay{1, 1001, "KickPlayerRPC", params});
    s(StateRelay{1, State{1001, 5, 1000, car}});
    s(SceneToLoad{"Online"});
    // A second JoinFailed, with another operation and reason than the first.
    s(JoinFailed{{RoomOperation::JoinOrCreate, JoinFailReason::TooSoon, "A"}});
    s(Kicked{true});
    s(ClockPong{77, 123456});
    return 0;
}
