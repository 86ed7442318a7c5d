/*
 * Translates the form letters of each object rule into steps and looks the result up by command
 * code. All rules are compiled together on the first lookup into shared step and source arrays,
 * and each form is a view into them. The arrays must therefore be complete before the views are
 * made, and they live as long as the program.
 */
#include "winnt4.0/spool/emit/object_form.h"

#include <string>
#include <vector>

namespace {

struct CompiledForms {
  std::vector<FormStep> steps;
  std::vector<BYTE> sources;
  std::vector<ObjectForm> forms;  // in the order of the rules
};

class FormCompiler {
 public:
  FormCompiler(CompiledForms& out, const ObjectRule& rule) : out_(out), rule_(rule) {}

  // Appends the rule's steps; answers the index of its first step.
  size_t Compile() {
    const size_t firstStep = out_.steps.size();
    // Such a rule gets its cut right after the first 'b', so a form "bh" yields a one-byte run,
    // the cut and a two-byte run instead of a single run of three.
    const bool cutsAfterKind = rule_.parts[0].length == PartLength::U8IfDash;
    bool cutPlaced = false;
    BYTE at = 0;
    BYTE part = 0;
    for (const char* letter = rule_.form; *letter != '\0'; ++letter) {
      switch (*letter) {
        case 'b':
          kindAt_ = at;
          Gather(at++);
          if (cutsAfterKind && !cutPlaced) {
            Step({FormStepKind::CutUnlessDash});
            cutPlaced = true;
          }
          break;
        case 'h':
        case 'l': {
          const BYTE width = *letter == 'h' ? 2 : 4;
          // Gathers from the highest offset down, which reverses the field's byte order: an 'l' at
          // offset 4 takes bytes 7, 6, 5, 4.
          for (BYTE i = width; i > 0; --i) Gather(static_cast<BYTE>(at + i - 1));
          at += width;
          break;
        }
        case 'k':
        case 'K': {
          const BYTE width = *letter == 'k' ? 2 : 4;
          // Without an earlier 'b' the kind counts as 0 and can never be 3, so no step is made;
          // the payload offset still moves past the field.
          if (kindAt_ != kNoKindByte) {
            CloseRun();
            FormStep step{FormStepKind::IfKind3, width, kindAt_, 0, static_cast<WORD>(out_.sources.size())};
            for (BYTE i = width; i > 0; --i) out_.sources.push_back(static_cast<BYTE>(at + i - 1));
            Step(step);
          }
          at += width;
          break;
        }
        case '-':
          ++at;
          break;
        case 'C':
        case 'F':
          Step({*letter == 'C' ? FormStepKind::Components : FormStepKind::Floats, 0, kindAt_, at});
          at += 4;
          break;
        case 'P':
          // Part numbers follow the order of the 'P' letters; the fixed offset does not move.
          Step({FormStepKind::Part, part++});
          break;
        default:
          Step({FormStepKind::Invalid});
          return firstStep;
      }
    }
    CloseRun();
    return firstStep;
  }

 private:
  // One more payload byte for the current run of fixed fields.
  void Gather(BYTE from) {
    // Consecutive fields extend the same step, and any other step closes the run. The step stores
    // an index into sources, not a pointer, because that array may still move as it grows.
    if (run_ == nullptr) {
      out_.steps.push_back({FormStepKind::Fields, 0, kNoKindByte, 0, static_cast<WORD>(out_.sources.size())});
      run_ = &out_.steps.back();
    }
    out_.sources.push_back(from);
    ++run_->count;
  }
  void CloseRun() { run_ = nullptr; }
  void Step(const FormStep& step) {
    CloseRun();
    out_.steps.push_back(step);
  }

  CompiledForms& out_;
  const ObjectRule& rule_;
  FormStep* run_ = nullptr;
  BYTE kindAt_ = kNoKindByte;
};

CompiledForms CompileForms() {
  CompiledForms compiled;
  const std::span<const ObjectRule> rules = ObjectRules();
  // Room for every step up front (at most one per letter and the cut): a run being filled is
  // addressed in place.
  size_t letters = 0;
  for (const ObjectRule& rule : rules) letters += std::char_traits<char>::length(rule.form) + 1;
  compiled.steps.reserve(letters);
  std::vector<size_t> firstSteps;
  for (const ObjectRule& rule : rules) firstSteps.push_back(FormCompiler(compiled, rule).Compile());
  // The end mark gives the last rule an upper bound, as the next rule's first step does for the
  // others.
  firstSteps.push_back(compiled.steps.size());
  for (size_t i = 0; i < rules.size(); ++i) {
    const std::span<const FormStep> steps(compiled.steps.data() + firstSteps[i], firstSteps[i + 1] - firstSteps[i]);
    const bool partless =
        rules[i].parts[0].length == PartLength::None && rules[i].parts[1].length == PartLength::None;
    compiled.forms.push_back({&rules[i], steps, compiled.sources.data(), partless});
  }
  return compiled;
}

}  // namespace

const ObjectForm* FindObjectForm(WORD code) {
  static const CompiledForms compiled = CompileForms();
  const ObjectRule* rule = FindObjectRule(code);
  if (rule == nullptr) return nullptr;
  // Forms stand in rule order, so the rule's position in the table is also the index of its form.
  return &compiled.forms[static_cast<size_t>(rule - ObjectRules().data())];
}
