#pragma once
// The phrase numbers of the menu texts (assets/Localization/Text/Menu.txt), in one place: a line
// number is the only name a phrase has, so every component and scene takes it from here.
namespace smk::MenuPhrases {

inline constexpr int Play = 0;
inline constexpr int SinglePlayer = 1;
inline constexpr int Multiplayer = 2;
inline constexpr int Start = 3;
inline constexpr int Level = 4;
inline constexpr int Cars = 5;
inline constexpr int Drivers = 6;
inline constexpr int Customize = 7;
inline constexpr int MysteryBox = 8;
inline constexpr int Leaderboard = 9;
inline constexpr int Credits = 10;
inline constexpr int Back = 11;
inline constexpr int NotEnoughCoins = 12;  // the car and driver menus' warning
inline constexpr int Buy = 13;
inline constexpr int LevelRequired = 14;
inline constexpr int LevelUp = 15;
inline constexpr int Rewards = 16;
inline constexpr int Continue = 17;
inline constexpr int Skip = 18;
inline constexpr int NoInternet = 19;
inline constexpr int Loading = 20;
inline constexpr int PlayerName = 21;
inline constexpr int Open = 22;
inline constexpr int Accept = 23;
inline constexpr int Grip = 24;
inline constexpr int Drift = 25;
inline constexpr int Owned = 26;
inline constexpr int Select = 27;
inline constexpr int OrbitView = 28;
inline constexpr int Settings = 29;
inline constexpr int Music = 30;
inline constexpr int RateGame = 31;
inline constexpr int FollowUs = 32;
inline constexpr int Share = 33;
inline constexpr int NoThanks = 34;
inline constexpr int GetBoxes = 35;
inline constexpr int RealEstate = 36;
inline constexpr int ComingSoon = 37;
inline constexpr int MadeWithOpenSource = 38;
inline constexpr int ThanksForPlaying = 39;
inline constexpr int LevelTooLow = 40;
inline constexpr int DeleteAllSaves = 41;
inline constexpr int Coins = 42;
inline constexpr int Connecting = 43;
inline constexpr int CreateRoom = 44;
inline constexpr int JoinRoom = 45;
inline constexpr int PlayersOnline = 46;  // the lobby adds " " and the count
inline constexpr int Rooms = 47;          // the lobby adds " " and the count
inline constexpr int Quit = 48;
inline constexpr int Programming = 49;
inline constexpr int GameDesign = 50;
inline constexpr int Libraries = 51;
inline constexpr int ProjectPage = 52;
inline constexpr int ChooseCar = 53;
inline constexpr int ChooseDriver = 54;
inline constexpr int PaintAndFinish = 55;
inline constexpr int ChooseWhere = 56;
inline constexpr int OnlineRanking = 57;
inline constexpr int OpenABox = 58;
inline constexpr int SwipeToTurn = 59;
inline constexpr int EnjoyingGame = 60;
inline constexpr int FreeRoam = 61;
inline constexpr int AllCars = 62;
inline constexpr int Ok = 63;
inline constexpr int Handling = 64;
inline constexpr int ProgressNotSaved = 65;    // the saved state cannot be written
inline constexpr int SaveChangedOutside = 66;  // the saved state was changed outside the game
inline constexpr int CarWash = 67;
inline constexpr int Count = 68;

}  // namespace smk::MenuPhrases
