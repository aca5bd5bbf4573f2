// tovi: plays Tovi Quiz (a window, or the terminal), drives it over JSON Lines, checks level
// packs and shows the save file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>

#include "app/commands.h"

// Builds the command line, parses it and hands control to one subcommand, whose exit status
// becomes the program's. The options and subcommands write into local variables that are declared
// before the parse and read only after it. Parsing may end the program early, for help, for the
// version or for a bad argument. What is left are the choices that need all arguments at once,
// then a chain of tests on which subcommand was named, with the game as its last case.
int main(int argc, char** argv) {
  CLI::App cli{"Tovi Quiz: type the answer, clear the level.", "tovi"};
  // An option that a subcommand does not know is passed up to the program, so `tovi play --pack
  // DIR` works like `tovi --pack DIR play`.
  cli.fallthrough();
  // --help-all prints every subcommand with its flags: the man page is made from it.
  cli.set_help_all_flag("--help-all", "Print this help with every subcommand's flags and exit");
  cli.add_flag_callback(
      "--version",
      [] {
        std::printf("tovi %s\n", TOVI_VERSION);
        // The throw leaves the parse at once, and CLI11_PARSE turns it into exit status 0, so no
        // subcommand runs.
        throw CLI::Success();
      },
      "Print the version and exit");
  app::SessionOptions options;
  cli.add_option("--pack", options.packDirectory,
                 "Level pack directory (default: the built-in pack)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--data-dir", options.dataDirectory,
                 "Where the save file lives (default: $XDG_DATA_HOME/tovi or ~/.local/share/tovi)");

  cli.add_flag("--verbose", options.logToStderr,
               "Also echo the log (tovi.log in the data directory) on standard error");
  app::PlayOptions playOptions;
  cli.add_option_function<std::string>(
         "--size",
         [&](const std::string& size) {
           char x = 0;
           std::istringstream in(size);
           // The read must end exactly at the end of the text: "540x960" passes, while "540x960px"
           // leaves characters behind and is refused, as is any side outside 100 to 16384.
           if (!(in >> playOptions.width >> x >> playOptions.height) || x != 'x' || !in.eof() ||
               playOptions.width < 100 || playOptions.height < 100 || playOptions.width > 16384 ||
               playOptions.height > 16384)
             throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, such as 540x960");
         },
         "The window's size, WIDTHxHEIGHT (default 540x960)")
      ->type_name("WxH");
  auto* play = cli.add_subcommand("play", "Play the game in a window (the default)");
  play->add_flag("--text", playOptions.text, "Play in the terminal");
  auto* drive =
      cli.add_subcommand("drive", "Speak JSON Lines on stdin and stdout (see docs/drive.md)");
  for (auto* watched : {play, drive})
    watched->add_flag("--watch", options.watch,
                      "Reload the --pack directory when a file of it changes (checked first)");
  std::string checked;
  auto* check = cli.add_subcommand("check", "Check a level pack (default: the built-in pack)");
  check->add_option("PACK", checked, "Pack directory")->check(CLI::ExistingDirectory);
  std::string checkFormat = "text";
  check
      ->add_option("--format", checkFormat,
                   "text, or json: each finding as one JSON object a line, for editors and CI")
      ->check(CLI::IsMember({"text", "json"}));
  auto* save = cli.add_subcommand("save", "The save file");
  auto* show = save->add_subcommand(
      "show", "Say what the game will do with the save files it finds, and print the values");
  save->require_subcommand(1);
  auto* pack =
      cli.add_subcommand("pack", "Make a level pack of your own (see docs/level-packs.md)");
  std::string newPack;
  auto* packNew = pack->add_subcommand("new", "Write a small pack that plays at once into DIR");
  packNew->add_option("DIR", newPack, "A new or empty directory")->required();
  std::string importFile, importPack;
  auto* packImport = pack->add_subcommand(
      "import", "Make a pack in DIR from a spreadsheet saved as CSV or TSV, one row a level");
  packImport->add_option("FILE", importFile, "The .csv or .tsv file")
      ->required()
      ->check(CLI::ExistingFile);
  packImport->add_option("DIR", importPack, "A new or empty directory")->required();
  pack->require_subcommand(1);
  // At most one subcommand, and none is allowed too: plain `tovi` reaches the last return.
  cli.require_subcommand(0, 1);

  CLI11_PARSE(cli, argc, argv);
  // Tested after the parse, since --pack may stand behind --watch on the command line.
  if (options.watch && options.packDirectory.empty()) {
    std::fprintf(stderr, "tovi: --watch watches the pack of --pack DIR; name one\n");
    return 1;
  }

  if (*drive) return app::Drive(options);
  // A PACK given to check itself wins over --pack; with neither, the directory stays empty, which
  // means the built-in pack.
  if (*check)
    return app::Check(checked.empty() ? options.packDirectory : checked,
                      {options.logToStderr, checkFormat == "json"});
  if (*show) return app::SaveShow(app::DataDirectoryOf(options));
  if (*packNew) return app::PackNew(newPack);
  if (*packImport) return app::PackImport(importFile, importPack);
  // Serves both `tovi play` and no subcommand at all, so `play` needs no test of its own.
  return app::Play(options, playOptions);
}
