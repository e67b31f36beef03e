// A drag source for the drop tests: a window titled "Drag source" that starts an XDND drag of
// its first argument when pressed.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstring>

namespace {

class Source : public Fl_Box {
  public:
    Source(const char* text) : Fl_Box(0, 0, 120, 120, "drag me"), text_(text) {}
    int handle(int event) override {
        if (event != FL_PUSH) {
            return Fl_Box::handle(event);
        }
        Fl::copy(text_, static_cast<int>(std::strlen(text_)), 0);
        Fl::dnd();
        return 1;
    }

  private:
    const char* text_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    Fl_Window window(800, 600, 120, 120, "Drag source");
    Source source(argv[1]);
    window.end();
    window.show();
    return Fl::run();
}
